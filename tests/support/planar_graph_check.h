// The invariants of the diagram as a planar graph clipped to a box, checked
// on plain arrays (as the graph's getters return them), so that the same
// check runs on the internal builder and on the exported handle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vor_test {

struct PlanarGraphData {
    int32_t siteCount = 0;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    std::vector<double> vertexX, vertexY;
    std::vector<int32_t> edgeVertices;  // two per edge
    std::vector<int32_t> edgeSites;     // two per edge, the second -1 on the box
    std::vector<int32_t> cellOffsets;   // siteCount + 1
    std::vector<int32_t> cellVertices;
    std::vector<int32_t> triangles;     // three per triangle
};

// "" when the graph holds together, else the first fault found:
//  - every index in range; every edge has two different vertices; a
//    Voronoi edge names two sites, site1 < site2; a box edge one site and
//    -1; every vertex lies in the closed box and is used by some edge; no
//    two vertices have the same coordinates;
//  - every ring is simple and counter-clockwise (positive area), each of
//    its steps an edge of the graph naming the ring's site;
//  - every Voronoi edge lies in exactly the rings of its two sites, once
//    each way; every box edge in exactly its site's ring;
//  - the rings' areas add up to the box's (relative tolerance);
//  - V - E + F = 1, F the non-empty rings (one connected graph);
//  - triangles are counter-clockwise triples of distinct sites (given
//    their coordinates).
std::string checkPlanarGraph(const PlanarGraphData &g, const std::vector<float> &siteX,
                             const std::vector<float> &siteY, double areaTolerance = 1e-9);

// The area of site i's ring (0 for an empty one).
double ringArea(const PlanarGraphData &g, int32_t site);

}  // namespace vor_test
