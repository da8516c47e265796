// Right-of answers that follow from a half-edge alone, whatever its
// breakpoint, for the beach line's skips.
#pragma once

#include <cstdint>

#include "records.h"

namespace vor {

// Whether the right-of test answers "not right of" for every site p of a
// run whose sites are all finite with largest x xMax, asked while p is the
// newest site (so p.y is at or above every upper site u on the line: the
// sweep meets sites in order of height). Two kinds of right half-edge:
//
// u.x >= xMax: the test's first comparison p.x > u.x fails, as p.x <=
// xMax <= u.x, and a right half-edge then answers "not right of".
//
// A stored line with a == 1 and b == 0 (two sites of equal height, or a
// slope that underflowed or a dx that overflowed in float). The test reads:
// - p.x <= u.x: "not right of" by its first comparison;
// - p.x > u.x: the a == 1 branch, and as b >= 0 holds for +0 and -0, the
//   comparison qx b <= qy with qx = p.x - u.x > 0 (or +inf) and qy = p.y -
//   u.y a zero of either sign, positive, or +inf. qx b is +0, -0 or, for
//   qx = +inf, a NaN, and under the NaN rule every one of them is <= qy:
//   "above", decided, which a right half-edge returns as "not right of".
//
// Neither answer reads c, the lower site or a breakpoint, so it holds
// wherever the half-edge lies on the line: a run of such half-edges (with
// sign answers around them) needs no proven order to be passed, and one at
// the line's right end can be remembered from search to search.
inline bool neverRightOf(const Bisector *e, int8_t side, float xMax) {
    if (e == nullptr || side != SIDE_RIGHT) return false;
    return e->region[1]->x >= xMax || (e->a == 1.0f && e->b == 0.0f);
}

}  // namespace vor
