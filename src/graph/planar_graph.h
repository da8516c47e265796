// The diagram as a planar graph clipped to a box, with the Delaunay
// triangles and the neighbour table they come from. Plain arrays, owned
// by the record; see voronoi_graph.h for what each holds.
#pragma once

#include <cstdint>

#include "cell_builder.h"
#include "allocator.h"
#include "neighbour_table.h"
#include "delaunay_topology.h"

namespace vor {

struct PlanarGraph {
    int32_t siteCount = 0;
    int32_t vertexCount = 0;
    OwnedArray<double> vertexX;
    OwnedArray<double> vertexY;
    int32_t edgeCount = 0;
    OwnedArray<int32_t> edgeVertices;  // two per edge
    OwnedArray<int32_t> edgeSites;     // two per edge; the second -1 on the box
    OwnedArray<int32_t> cellOffsets;   // siteCount + 1
    OwnedArray<int32_t> cellVertices;  // cellOffsets[siteCount]
    int32_t triangleCount = 0;
    OwnedArray<int32_t> triangles;     // three per triangle, counter-clockwise
};

// Builds graph from the triangulation's topology and the box. A box that is not
// finite or has no area (makeCellBox false) gives no vertices, edges or
// cells, but the triangles all the same. False when memory runs out, or
// with tooLarge set when a count would pass 2^31 - 1.
bool buildPlanarGraph(const DelaunayTopology &topology, const CellBox &box, bool boxHasArea,
                      Allocator &memory, PlanarGraph &graph, bool &tooLarge);

}  // namespace vor
