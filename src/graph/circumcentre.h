// The centre of the circle through three sites.
#pragma once

namespace vor {

struct PlanePoint {
    double x;
    double y;
};

// The circumcentre of the counter-clockwise triangle a, b, c (float-valued
// coordinates, not collinear), computed in double relative to the corner
// opposite its longest side. The
// determinant's sign is exact, so even a nearly collinear triangle's centre
// lies on the correct side of it (far away, possibly infinite).
PlanePoint circumcentre(double ax, double ay, double bx, double by, double cx, double cy);

}  // namespace vor
