// What the diagram's graph is built from: the Delaunay triangulation of the
// finite sites, in input indices, and the input coordinates themselves.
#pragma once

#include <cstdint>

namespace vor {

struct DelaunayTopology {
    int32_t siteCount;  // input sites
    const float *x;     // input coordinates, siteCount each
    const float *y;
    // Per input site: the input index of its first copy
    // (itself for a first copy), or -1 for a site left out (NaN, infinite).
    const int32_t *firstCopy;
    // The three sites of each Delaunay triangle, counter-clockwise (first
    // copies).
    const int32_t *triangleSites;
    int32_t triangleCount;
    // The two sites of each Delaunay edge (first copies); where there are
    // no triangles, the neighbours along the line the sites lie on.
    const int32_t *pairSites;
    int32_t pairCount;
    // Optional (null when unknown): per corner k of triangle t, the
    // opposite half-edge of the edge from corner k to corner k + 1, as
    // 3 * (its triangle) + (its corner), or -1 on the hull. Saves the graph
    // pairing the triangles' edges itself; checked before it is trusted.
    const int32_t *triangleNeighbours = nullptr;
};

}  // namespace vor
