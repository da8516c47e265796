// The getters copy a part of a handle out: the count always, the items only
// when they fit, and nothing at all for invalid arguments.
#include <algorithm>
#include <initializer_list>

#include "cell_measures.h"
#include "diagram_handle.h"

namespace vor {

namespace {

// Null arrays are invalid only where something could be written to them.
bool validRoom(const voronoi_diagram *d, int32_t capacity, std::initializer_list<const void *> arrays) {
    // A capacity of 0 lets a caller ask for the count with null arrays; a negative one is an error
    // even then.
    if (d == nullptr || capacity < 0) return false;
    if (capacity == 0) return true;
    return std::none_of(arrays.begin(), arrays.end(), [](const void *a) { return a == nullptr; });
}

}  // namespace

int32_t copyVertices(const voronoi_diagram *d, double *x, double *y, int32_t capacity) {
    if (!validRoom(d, capacity, {x, y})) return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    const PlanarGraph &g = d->graph;
    // All or nothing: when the vertices do not fit, neither array is touched and the returned
    // count tells how much room is needed.
    if (g.vertexCount <= capacity) {
        std::copy(g.vertexX.data, g.vertexX.data + g.vertexCount, x);
        std::copy(g.vertexY.data, g.vertexY.data + g.vertexCount, y);
    }
    return g.vertexCount;
}

int32_t copyEdges(const voronoi_diagram *d, int32_t *vertex1, int32_t *vertex2, int32_t *site1,
                  int32_t *site2, int32_t capacity) {
    if (!validRoom(d, capacity, {vertex1, vertex2, site1, site2}))
        return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    const PlanarGraph &g = d->graph;
    if (g.edgeCount <= capacity) {
        // The graph keeps both ends of an edge side by side, so edge 3 is read from slots 6 and 7
        // and split over the callers' separate arrays.
        for (int32_t e = 0; e < g.edgeCount; ++e) {
            vertex1[e] = g.edgeVertices.data[2 * e];
            vertex2[e] = g.edgeVertices.data[2 * e + 1];
            site1[e] = g.edgeSites.data[2 * e];
            site2[e] = g.edgeSites.data[2 * e + 1];
        }
    }
    return g.edgeCount;
}

int32_t copyCells(const voronoi_diagram *d, int32_t *offsets, int32_t *vertices,
                  int32_t capacity) {
    // Only vertices is checked, since offsets may be null at any capacity.
    if (!validRoom(d, capacity, {vertices})) return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    const PlanarGraph &g = d->graph;
    const int32_t n = d->siteCount;
    // A handle's graph always has its n + 1 offsets.
    const int32_t total = g.cellOffsets.data[n];
    // Capacity does not cover the offsets: they are written even when the vertices do not fit, so
    // a non-null array needs room for n + 1 entries.
    if (offsets != nullptr) std::copy(g.cellOffsets.data, g.cellOffsets.data + n + 1, offsets);
    if (total <= capacity && total > 0)
        std::copy(g.cellVertices.data, g.cellVertices.data + total, vertices);
    return total;
}

// Capacity counts triangles, not integers: corners needs three entries for each, so a capacity of
// 10 means room for 30.
int32_t copyTriangles(const voronoi_diagram *d, int32_t *corners, int32_t capacity) {
    if (!validRoom(d, capacity, {corners})) return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    const PlanarGraph &g = d->graph;
    if (g.triangleCount <= capacity)
        std::copy(g.triangles.data, g.triangles.data + 3 * std::size_t(g.triangleCount), corners);
    return g.triangleCount;
}

int32_t copyHull(const voronoi_diagram *d, int32_t *sites, int32_t capacity) {
    if (!validRoom(d, capacity, {sites})) return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    if (d->hullCount <= capacity) std::copy(d->hull.data, d->hull.data + d->hullCount, sites);
    return d->hullCount;
}

int32_t findSites(const voronoi_diagram *d, int32_t count, const double *x, const double *y,
                  int32_t *nearest) {
    // There is no capacity here: each array must hold count entries. With a count of 0 the arrays
    // may be null, and 0 is returned.
    if (d == nullptr || count < 0 ||
        (count > 0 && (x == nullptr || y == nullptr || nearest == nullptr)))
        return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    nearestSites(d->tree, count, x, y, nearest);
    return count;
}

// Centroids and areas are not kept in the handle, so each call measures the cells again. Without a
// capacity argument, the caller has to size the arrays by the site count; null arrays are not
// rejected here but passed on.
int32_t copyCentroids(const voronoi_diagram *d, double *centroidX, double *centroidY,
                      double *area) {
    if (d == nullptr) return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    cellMeasures(d->graph, centroidX, centroidY, area);
    return d->siteCount;
}

}  // namespace vor
