// The graph library's exports: thin wrappers over the functions in
// graph_calls.cpp, without the tests' allocation seam.
#include "voronoi_graph.h"

#include "diagram_handle.h"
#include "graph_calls.h"

extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi_edges(
    int32_t numSites, float borderX1, float borderX2, float borderY1, float borderY2,
    float minDistance, const float *siteX, const float *siteY, float *outX1, float *outY1,
    float *outX2, float *outY2, int32_t *outSite1, int32_t *outSite2) {
    // The fields are filled by position, and the four borders and minDistance are all floats, so a
    // swapped pair would still compile; keep X1, X2, Y1, Y2, minDistance in that order.
    const vor::GraphInput in{numSites, borderX1, borderX2, borderY1,
                             borderY2, minDistance, siteX,   siteY};
    // No capacity is passed for the six output arrays, so the callee cannot check their length:
    // the caller must make them long enough beforehand.
    return vor::computeEdges(in, {outX1, outY1, outX2, outY2, outSite1, outSite2}, nullptr);
}

// One vertexCapacity is passed for vertexX and vertexY together; cellOffsets comes with no length
// of its own, so the caller must size it.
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

// The handle comes back through diagram, as the return value is already taken by an int32_t. The
// voronoi_diagram_* functions below then take that handle, and voronoi_diagram_free ends its use.
extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_create(
    int32_t numSites, float borderX1, float borderX2, float borderY1, float borderY2,
    const float *siteX, const float *siteY, voronoi_diagram **diagram) {
    // The 0 fills minDistance, which this entry point does not offer to its caller.
    const vor::GraphInput in{numSites, borderX1, borderX2, borderY1, borderY2, 0, siteX, siteY};
    // The null for the allocation seam is the middle argument here, not the last as in the compute
    // calls.
    return vor::createDiagram(in, nullptr, diagram);
}

// The handle must not be passed to any of the functions below after this call.
extern "C" VORONOI_EXPORT void VORONOI_CALL voronoi_diagram_free(voronoi_diagram *diagram) {
    vor::destroyDiagram(diagram);
}

extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_vertices(
    const voronoi_diagram *diagram, double *x, double *y, int32_t capacity) {
    return vor::copyVertices(diagram, x, y, capacity);
}

// The four arrays share one capacity, so each must have room for that many entries.
extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_edges(
    const voronoi_diagram *diagram, int32_t *vertex1, int32_t *vertex2, int32_t *site1,
    int32_t *site2, int32_t capacity) {
    return vor::copyEdges(diagram, vertex1, vertex2, site1, site2, capacity);
}

extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_cells(
    const voronoi_diagram *diagram, int32_t *offsets, int32_t *vertices, int32_t capacity) {
    return vor::copyCells(diagram, offsets, vertices, capacity);
}

extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_triangles(
    const voronoi_diagram *diagram, int32_t *corners, int32_t capacity) {
    return vor::copyTriangles(diagram, corners, capacity);
}

extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_hull(
    const voronoi_diagram *diagram, int32_t *sites, int32_t capacity) {
    return vor::copyHull(diagram, sites, capacity);
}

// numQueries takes the place of a capacity: it is the only length given for x, y and nearest.
extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_find(
    const voronoi_diagram *diagram, int32_t numQueries, const double *x, const double *y,
    int32_t *nearest) {
    return vor::findSites(diagram, numQueries, x, y, nearest);
}

// No count or capacity is passed, so the caller must size all three arrays beforehand.
extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_centroids(
    const voronoi_diagram *diagram, double *centroidX, double *centroidY, double *area) {
    return vor::copyCentroids(diagram, centroidX, centroidY, area);
}

extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi_relax(
    int32_t numSites, float borderX1, float borderX2, float borderY1, float borderY2,
    const float *siteX, const float *siteY, int32_t iterations, float *outX, float *outY) {
    // As in voronoi_diagram_create, minDistance is fixed at 0; iterations is not part of the input
    // and travels separately.
    const vor::GraphInput in{numSites, borderX1, borderX2, borderY1, borderY2, 0, siteX, siteY};
    return vor::relaxSites(in, iterations, outX, outY, nullptr);
}
