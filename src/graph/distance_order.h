// Which of two sites is nearer a query point, exactly: the rounded squared
// distances where their error bound settles it, exact integer arithmetic on
// the coordinates' bits where it does not.
#pragma once

#include <cfloat>
#include <cmath>

namespace vor {

// |q - p|^2, rounded.
inline double roundedDistance2(double qx, double qy, double px, double py) {
    const double dx = qx - px;
    const double dy = qy - py;
    return dx * dx + dy * dy;
}

// Why the test below is sound. With u = 2^-53, each of the two differences
// is rounded once (a difference of doubles is exact when it is subnormal),
// each square once, and the sum once, so without overflow the computed d~
// of an exact d >= 0 is d (1 + t) + e with |t| <= (1 + u)^4 - 1 < 4.01 u,
// and e, the underflow of the two squares, |e| <= 2^-1074 (1 + u).
// Take (da~ F)~ < db~ (the product rounded) with db~ >= 2^-1000 and finite.
// Then |e| < 2^-20 u db~, so db >= (db~ - |e|) / (1 + 4.01 u) >
// db~ (1 - 5.02 u). If da~ < 2^-1020, da < 2^-1019 < db. Otherwise
// |e| <= u da~, da~ F is a normal double whose rounding costs at most a
// factor 1 - u, and
//   da <= (da~ + |e|) / (1 - 4.01 u) < da~ (1 + 5.02 u)
//      <= (da~ F)~ (1 + 5.02 u) / ((1 - u) F) < db~ (1 + 6.03 u) / F,
// which is at most db~ (1 - 5.02 u) < db once F >= 1 + 11.06 u + O(u^2):
// F = 1 + 16 u leaves room. A NaN or infinite distance never passes.
constexpr double PROVEN_RATIO = 1 + 0x1p-49;
constexpr double PROVEN_FLOOR = 0x1p-1000;

// True when rounded squared distances da~ and db~ (from roundedDistance2)
// prove that a is strictly nearer than b; false says nothing.
inline bool provenNearer(double roundedA, double roundedB) {
    return roundedB >= PROVEN_FLOOR && roundedB <= DBL_MAX && roundedA * PROVEN_RATIO < roundedB;
}

// The sign of |q - a|^2 - |q - b|^2 = sum over the axes of
// (a - b)(a + b - 2q), rounded in that form, where its error bound settles
// it: -1 (a strictly nearer) or 1 (b strictly nearer), else 0. Unlike the
// squared distances, whose difference is lost in their rounding once q is
// farther from a and b than 2^26 times their distance apart, this form
// keeps it. The bound, per axis, with x = a - b, M = 2|q| + |a| + |b| and
// y = 2q - (a + b): x~ = x (1 + d1), y~ = y + e with |e| <= u (2 + u) M,
// and (x~ y~)~ = x y + E with |E| <= u (4 + 6u) |x| M; the sum adds
// u (|D| + |E|) <= u |x| M (1 + ...), so |D~ - D| < 5.1 u sum |x| M.
// Computed from x~ and M~, which are within a factor (1 + u)^3 of x and M,
// 8 u sum |x~| M~ covers it, and 2^-1060 covers the products' underflow.
// Inputs finite; coordinates up to 2^501 keep every term finite.
inline int roundedDifferenceSign(double qx, double qy, double ax, double ay, double bx,
                                 double by) {
    const double dx = ax - bx, dy = ay - by;
    const double tx = dx * (2 * qx - (ax + bx)), ty = dy * (2 * qy - (ay + by));
    const double mx = 2 * std::fabs(qx) + std::fabs(ax) + std::fabs(bx);
    const double my = 2 * std::fabs(qy) + std::fabs(ay) + std::fabs(by);
    const double bound = 0x1p-50 * (std::fabs(dx) * mx + std::fabs(dy) * my) + 0x1p-1060;
    const double difference = -(tx + ty);  // the sum of (a - b)(a + b - 2q)
    if (difference > bound) return 1;
    if (difference < -bound) return -1;
    return 0;
}

// The sign of |q - a|^2 - |q - b|^2, exactly, for finite coordinates of any
// size: -1 when a is strictly nearer q, 1 when b is, 0 for a tie.
int compareDistances(double qx, double qy, double ax, double ay, double bx, double by);

// The same order for a query with an infinite coordinate (and no NaN): the
// limit of the order at (t sx, qy) as t grows, sx the sign of qx, when only
// qx is infinite (so the larger sx * x is nearer, and of equal x the one
// nearer in y); likewise when only qy is; and at t (sx, sy) when both are
// (the larger sx * x + sy * y, then the smaller |p|^2). Sites finite.
int compareTowardsInfinity(double qx, double qy, double ax, double ay, double bx, double by);

// The first key of that order alone: -1 when a lies strictly farther in
// the query's direction than b (larger sx * x, sy * y or their sum), 1
// when b does, 0 when they are level. Points finite.
int compareAlong(double qx, double qy, double ax, double ay, double bx, double by);

}  // namespace vor
