// The sign of a turn in the plane, exactly, for double coordinates.
#pragma once

namespace vor {

// +1 when o -> a -> b turns counter-clockwise, -1 clockwise, 0 when the
// three points are collinear: the sign of (a - o) x (b - o), exact for any
// finite doubles whose products neither overflow nor underflow (so for any
// values between about 1e-140 and 1e140). The rounded cross product is
// used wherever its error bound settles the sign.
int orientation(double ox, double oy, double ax, double ay, double bx, double by);

}  // namespace vor
