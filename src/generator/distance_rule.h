// The minimum-distance rule: the edge of two sites is left out when they
// are closer together than the caller's minimum distance. The sweep's
// clipper and the graph library's neighbour table both ask it, so that they
// drop exactly the same edges.
#pragma once

#include <cmath>

namespace vor {

// Whether minDistance exceeds the distance of (x0, y0) and (x1, y1), which
// is computed in double from the floats and compared unrounded.
//
// The early return answers as the comparison would: the root of a sum of
// squares is a NaN, +infinity or >= 0 (never -0, as the squares are +0 or
// more), and no minDistance that is a NaN or <= 0 is > such a value. It
// spares the root in the common case of no minimum. The points may come in
// either order: rounding to nearest is symmetric, so the differences only
// change sign and the squares are the same.
inline bool closerThan(float minDistance, float x0, float y0, float x1, float y1) {
    if (!(minDistance > 0)) return false;
    const double dx = double(x1) - x0;
    const double dy = double(y1) - y0;
    return minDistance > std::sqrt(dx * dx + dy * dy);
}

}  // namespace vor
