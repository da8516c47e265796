// Each ring is cut into the fan of triangles from its first vertex, with
// coordinates taken relative to that vertex: the cross products are then
// of the cell's own size, not of its distance from the origin, and in a
// convex ring they are all of one sign, so the sums do not cancel.
#include "cell_measures.h"

#include <algorithm>
#include <cmath>

namespace vor {

namespace {

struct Measure {
    double x;
    double y;
    double area;
};

Measure ringMeasure(const double *vx, const double *vy, const int32_t *ring, int32_t size) {
    if (size == 0) return {NAN, NAN, 0};
    const double x0 = vx[ring[0]], y0 = vy[ring[0]];
    double twiceArea = 0, sumX = 0, sumY = 0;  // sums of 2A and 6A times the centroid
    for (int32_t k = 1; k + 1 < size; ++k) {
        const double ax = vx[ring[k]] - x0, ay = vy[ring[k]] - y0;
        const double bx = vx[ring[k + 1]] - x0, by = vy[ring[k + 1]] - y0;
        const double cross = ax * by - ay * bx;
        twiceArea += cross;
        sumX += cross * (ax + bx);
        sumY += cross * (ay + by);
    }
    double lowX = 0, highX = 0, lowY = 0, highY = 0, meanX = 0, meanY = 0;
    for (int32_t k = 0; k < size; ++k) {
        const double x = vx[ring[k]] - x0, y = vy[ring[k]] - y0;
        lowX = std::min(lowX, x);
        highX = std::max(highX, x);
        lowY = std::min(lowY, y);
        highY = std::max(highY, y);
        meanX += x;
        meanY += y;
    }
    if (twiceArea == 0) return {x0 + meanX / size, y0 + meanY / size, 0};
    // A sliver's rounded cross products may differ in sign, and their
    // quotient then lands anywhere; a convex ring's centroid lies in its box.
    const double cx = std::clamp(sumX / (3 * twiceArea), lowX, highX);
    const double cy = std::clamp(sumY / (3 * twiceArea), lowY, highY);
    return {x0 + cx, y0 + cy, twiceArea / 2};
}

}  // namespace

void cellMeasures(const PlanarGraph &graph, double *centroidX, double *centroidY, double *area) {
    const int32_t *offsets = graph.cellOffsets.data;
    for (int32_t i = 0; i < graph.siteCount; ++i) {
        Measure m{NAN, NAN, 0};
        if (offsets != nullptr)
            m = ringMeasure(graph.vertexX.data, graph.vertexY.data,
                            graph.cellVertices.data + offsets[i], offsets[i + 1] - offsets[i]);
        if (centroidX != nullptr) centroidX[i] = m.x;
        if (centroidY != nullptr) centroidY[i] = m.y;
        if (area != nullptr) area[i] = m.area;
    }
}

}  // namespace vor
