// Exact geometric predicates on the input sites: float coordinates held as
// doubles. A product of two floats is exact in double, and so is any
// product of four of them as two doubles, without overflow or underflow
// from subnormal floats up to FLT_MAX; so each test is settled exactly,
// after a rounded first attempt with an error bound.
#pragma once

namespace vor {

// The sign of (b - a) x (c - a): +1 when a -> b -> c turns
// counter-clockwise, -1 clockwise, 0 collinear. Float-valued inputs.
int orientFloats(double ax, double ay, double bx, double by, double cx, double cy);

// (b - a) x (c - a), rounded, with the exact sign: the rounded product
// where its error bound settles the sign, else the exact value rounded.
double orientFloatsValue(double ax, double ay, double bx, double by, double cx, double cy);

// The sign of the incircle determinant: +1 when d lies inside the circle
// through the counter-clockwise a, b, c, -1 outside, 0 on it (the order
// of a, b, c flips the sign). Float-valued inputs.
int incircleFloats(double ax, double ay, double bx, double by, double cx, double cy,
                   double dx, double dy);

}  // namespace vor
