// The Voronoi vertices: the triangles grouped where sites lie exactly on
// one circle, each group at one position.
#pragma once

#include <cstdint>

#include "delaunay_edges.h"
#include "allocator.h"
#include "site_ranks.h"

namespace vor {

struct VertexGroups {
    OwnedArray<int32_t> root;  // per triangle: its group's first triangle
    OwnedArray<double> x;      // per group's first triangle: the position
    OwnedArray<double> y;
};

// Joins two triangles across a shared edge when its four sites lie on one
// circle (exactly), or when their positions round to the same point (then
// the edge between them would have no length). A group's position is the
// circumcentre of its first triangle. triangles: counter-clockwise ranks.
bool groupVertices(const RankedSites &sites, const int32_t *triangles,
                   int32_t triangleCount, const DelaunayEdges &edges, Allocator &memory,
                   VertexGroups &groups);

}  // namespace vor
