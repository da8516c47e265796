// Proven facts about breakpoints, for the beach line's skips.
//
// The model: a half-edge of the bisector of l = region[0] and u = region[1]
// (l below u) has, at sweep height L > u.y, two breakpoints, the roots of
//   H(X) = (u.y - l.y)(L - u.y)(L - l.y) - (X - u.x)^2 (L - l.y)
//          + (X - l.x)^2 (L - u.y),
// which is (L - u.y)(L - l.y) times the height of u's parabola over l's at
// X: positive between the roots, one root on each side of u.x. The left
// half-edge's breakpoint is the lower root, the right one's the upper. At
// L = u.y both are u.x. Everything here is exact arithmetic on the float
// inputs, evaluated in double with a forward error bound: a function that
// cannot prove its claim says so (false, or an unknown height), never the
// opposite. Sites of equal height (one breakpoint only) are left out.
#pragma once

#include <cstdint>

#include "records.h"

namespace vor {

// Proves bp(he, L) < x (below) or bp(he, L) > x (above) for the half-edge
// of bisector e on `side`, at height L.
bool breakpointBelow(const Bisector *e, int8_t side, double x, double L);
bool breakpointAbove(const Bisector *e, int8_t side, double x, double L);

// Height below which the arc of s between half-edge a (sites l, s) and
// half-edge b (sites s, r) is proven to have a's breakpoint left of b's, for
// every height from L on; -infinity where that is not proven at L.
double orderedUntil(const Bisector *ea, int8_t sideA, const Bisector *eb, int8_t sideB,
                    double L);

// What the band of a half-edge of the near-horizontal kind (stored b == 1,
// a != 1) needs: the rounding error of its stored line and the height from
// which its arc is wide enough for the band below. valid is false for any
// other half-edge, and where a bound is not finite.
struct RightOfBounds {
    bool valid;
    double freshBelow;  // p.y below this: no band proven
    double errorStatic;  // E = errorStatic + errorSlope * |p.x| + tiny
    double errorSlope;
};
RightOfBounds rightOfBounds(const Bisector *e);

// The largest band, over a set of such half-edges, outside which each one's
// computed right-of answer for p is the exact side of its breakpoint, from
// the set's extremes; +infinity where not finite.
double rightOfBand(double px, double py, double maxErrorStatic, double maxErrorSlope,
                   double minUx, double maxUx, double minUy, double maxUy);

// The same for a half-edge of the near-vertical kind (stored a == 1: the
// line x + b y = c with |b| <= 1), which needs no fresh height: its band
// holds at every height from its upper site on. The half-edges whose test
// never reads c (left with b < 0, right with b > 0) carry no line error.
// valid is false for any other half-edge and where a bound is not finite
// or not proven (see breakpoint_bounds.cpp). The skip tree does not use it
// yet: its runs take one band from their extremes, and measured in the
// tree, the near-vertical half-edges far from p widened that band past
// what the near ones need, so the skips lost more than they gained
// (bench/results/near-vertical-band.md).
struct SteepRightOfBounds {
    bool valid;
    double lineStatic;  // the stored line's x at height y is off by at most
    double lineSlope;   // lineStatic + lineSlope * |y|
    double width;       // |u.x - l.x|, rounded up
};
SteepRightOfBounds steepRightOfBounds(const Bisector *e, int8_t side);

// The largest band over a set of near-vertical half-edges, from the set's
// extremes, for a site p at or above every member's upper site; +infinity
// where not finite.
double steepRightOfBand(double px, double py, double maxLineStatic, double maxLineSlope,
                        double maxWidth, double minUx, double maxUx, double minUy, double maxUy);

}  // namespace vor
