// The convex hull of the sweep's sites.
#pragma once

#include <cstdint>

#include "graph_memory.h"
#include "swept_topology.h"

namespace vor {

// The hull's corners, counter-clockwise from the first site of the sweep
// order (the lowest, then leftmost), without sites inside its edges: one
// site for one distinct site, the two ends for sites on one line. Andrew's
// monotone chain over the sweep order, which is already sorted, with exact
// turns: O(n). Leaves count = 0 and hull unallocated for no sites; false
// when memory runs out.
bool convexHull(const SweptTopology &topology, GraphMemory &memory, GraphArray<int32_t> &hull,
                int32_t &count);

}  // namespace vor
