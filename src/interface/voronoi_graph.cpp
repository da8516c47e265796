// The graph library's exports: thin wrappers over the functions in
// graph_calls.cpp, without the tests' allocation seam.
#include "voronoi_graph.h"

#include "graph_calls.h"

extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi_edges(
    int32_t numSites, float borderX1, float borderX2, float borderY1, float borderY2,
    float minDistance, const float *siteX, const float *siteY, float *outX1, float *outY1,
    float *outX2, float *outY2, int32_t *outSite1, int32_t *outSite2) {
    const vor::GraphInput in{numSites, borderX1, borderX2, borderY1,
                             borderY2, minDistance, siteX,   siteY};
    return vor::computeEdges(in, {outX1, outY1, outX2, outY2, outSite1, outSite2}, nullptr);
}

extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi_cells(
    int32_t numSites, float borderX1, float borderX2, float borderY1, float borderY2,
    float minDistance, const float *siteX, const float *siteY, int32_t *cellOffsets,
    double *vertexX, double *vertexY, int32_t vertexCapacity) {
    const vor::GraphInput in{numSites, borderX1, borderX2, borderY1,
                             borderY2, minDistance, siteX,   siteY};
    return vor::computeCells(in, {cellOffsets, vertexX, vertexY, vertexCapacity}, nullptr);
}

extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi_neighbours(
    int32_t numSites, float minDistance, const float *siteX, const float *siteY,
    int32_t *neighbourOffsets, int32_t *neighbours, int32_t capacity) {
    // The neighbours do not depend on the box; the sweep needs one anyway.
    const vor::GraphInput in{numSites, 0, 0, 0, 0, minDistance, siteX, siteY};
    return vor::computeNeighbours(in, {neighbourOffsets, neighbours, capacity}, nullptr);
}
