// The sign of a turn in the plane, exactly, for double coordinates.
#pragma once

namespace vor {

// Relative error bound of the rounded cross product (a - o) x (b - o) of
// double coordinates: its sign is right when |left - right| exceeds this
// times (|left| + |right|), left and right the two rounded products.
constexpr double ROUNDED_TURN_ERROR = (3.0 + 16.0 * 0x1p-53) * 0x1p-53;

// +1 when o -> a -> b turns counter-clockwise, -1 clockwise, 0 when the
// three points are collinear: the sign of (a - o) x (b - o), exact as long
// as no product of coordinate differences overflows or underflows, which
// holds for coordinates between about 1e-100 and 1e100 in size (the cells'
// dual points lie between about 1e-40 and 1e46). The rounded cross product
// is used wherever its error bound settles the sign.
int orientation(double ox, double oy, double ax, double ay, double bx, double by);

}  // namespace vor
