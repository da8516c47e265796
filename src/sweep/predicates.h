// The right-of test, the one predicate that decides every beach-line search.
#pragma once

#include "records.h"

namespace vor {

// Whether p lies right of the breakpoint that half-edge he traces at the
// height p.y, as the float bisector line and its upper site give it: an
// exact sign rule first, then the near-vertical or near-horizontal branch.
// breakpoint_bounds.h proves where, under rounding, the answer is the exact
// side of the exact breakpoint.
bool isRightOf(const HalfEdge *he, const Site *p);

}  // namespace vor
