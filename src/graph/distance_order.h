// Which of two sites is nearer a query point, exactly: the rounded squared
// distances where their error bound settles it, exact integer arithmetic on
// the coordinates' bits where it does not.
#pragma once

#include <cfloat>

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

// The sign of |q - a|^2 - |q - b|^2, exactly, for finite coordinates of any
// size: -1 when a is strictly nearer q, 1 when b is, 0 for a tie.
int compareDistances(double qx, double qy, double ax, double ay, double bx, double by);

// The same order for a query with an infinite coordinate (and no NaN): the
// limit of the order at (t sx, qy) as t grows, sx the sign of qx, when only
// qx is infinite (so the larger sx * x is nearer, and of equal x the one
// nearer in y); likewise when only qy is; and at t (sx, sy) when both are
// (the larger sx * x + sy * y, then the smaller |p|^2). Sites finite.
int compareTowardsInfinity(double qx, double qy, double ax, double ay, double bx, double by);

}  // namespace vor
