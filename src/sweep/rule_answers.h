// Right-of answers that follow from a half-edge's stored line alone,
// whatever its breakpoint, for the beach line's skips.
#pragma once

#include <cstdint>

#include "records.h"

namespace vor {

// Whether the right-of test answers "not right of" for every site p with
// finite coordinates at or above the half-edge's upper site u (every site
// of a search is: the sweep meets sites in order of height). True for a
// right half-edge whose bisector stores a == 1 and b == 0: two sites of
// equal height, or a slope that underflowed or a dx that overflowed in
// float. The test then reads, in order:
// - p.x <= u.x: "not right of" by its first comparison;
// - p.x > u.x: the a == 1 branch, and as b >= 0 holds for +0 and -0, the
//   comparison qx b <= qy with qx = p.x - u.x > 0 (or +inf) and qy = p.y -
//   u.y a zero of either sign, positive, or +inf. qx b is +0, -0 or, for
//   qx = +inf, a NaN, and under the NaN rule every one of them is <= qy:
//   "above", decided, which a right half-edge returns as "not right of".
// The answer reads neither c nor the lower site, and no breakpoint, so it
// holds wherever the half-edge lies on the line: a run of such half-edges
// (with sign answers around them) needs no proven order to be passed, and
// one at the line's right end can be remembered from search to search.
inline bool neverRightOf(const Bisector *e, int8_t side) {
    return e != nullptr && side == SIDE_RIGHT && e->a == 1.0f && e->b == 0.0f;
}

}  // namespace vor
