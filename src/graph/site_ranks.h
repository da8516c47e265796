// The sites renumbered in an order that keeps together what lies
// together (by cells of a grid, row after row), with their coordinates
// copied in that order: the graph is built on these ranks, and its
// triangles sorted by them, so that work done site after site touches the
// triangles, edges, vertices and coordinates of a few rows of the plane at
// a time, which stay in cache, where the input's own order would reach
// all over memory. O(n).
#pragma once

#include <cstdint>

#include "allocator.h"
#include "delaunay_topology.h"

namespace vor {

struct RankedSites {
    int32_t count = 0;
    OwnedArray<int32_t> rankOf;  // per input site
    OwnedArray<int32_t> siteAt;  // per rank: the input site
    OwnedArray<float> x;         // per rank
    OwnedArray<float> y;
    OwnedArray<uint8_t> usable;  // per rank: a first copy with finite coordinates
};

// A permutation of all sites: the usable ones (first copies with finite
// coordinates) by grid cell, in index order within a cell, then the others
// by index.
bool rankSites(const DelaunayTopology &topology, Allocator &memory, RankedSites &ranks);

}  // namespace vor
