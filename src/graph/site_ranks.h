// The sites renumbered in the order the triangles first name them, with
// their coordinates copied in that order: the graph is built on these
// ranks, so that work done site after site touches the triangles, edges,
// vertices and coordinates of one part of the plane at a time (as far as
// the triangles come in an order that keeps together what lies together),
// which stay in cache, where the input's own order would reach all over
// memory.
#pragma once

#include <cstdint>

#include "graph_memory.h"
#include "swept_topology.h"

namespace vor {

struct RankedSites {
    int32_t count = 0;
    GraphArray<int32_t> rankOf;  // per input site
    GraphArray<int32_t> siteAt;  // per rank: the input site
    GraphArray<float> x;         // per rank
    GraphArray<float> y;
    GraphArray<uint8_t> usable;  // per rank: a first copy with finite coordinates
};

// A permutation of all sites: those of the triangles as they first appear,
// then those of the site pairs, then every other site, by index.
bool rankSites(const SweptTopology &topology, GraphMemory &memory, RankedSites &ranks);

}  // namespace vor
