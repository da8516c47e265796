// Each ring measured as a polygon of the graph's vertices (polygon_measure.h).
#include "cell_measures.h"

#include <cmath>

#include "polygon_measure.h"

namespace vor {

namespace {

struct GraphPoint {
    double x;
    double y;
};

// The ring's coordinates are the vertices' own.
struct AsTheyAre {
    double x(double first, double offset) const { return first + offset; }
    double y(double first, double offset) const { return first + offset; }
};

}  // namespace

void cellMeasures(const PlanarGraph &graph, double *centroidX, double *centroidY, double *area) {
    const int32_t *offsets = graph.cellOffsets.data;
    for (int32_t i = 0; i < graph.siteCount; ++i) {
        // A graph whose cellOffsets is null has no rings to walk: each site then gets a NaN
        // centroid and area 0, the values an empty ring has too.
        PolygonMeasure m{NAN, NAN, 0};
        if (offsets != nullptr) {
            const int32_t *ring = graph.cellVertices.data + offsets[i];
            const double *vx = graph.vertexX.data, *vy = graph.vertexY.data;
            // The ring runs from offsets[i] up to offsets[i + 1], so 7 and 11 make a ring of four;
            // its entries are vertex indices, which the lambda turns into coordinates.
            m = measurePolygon(
                offsets[i + 1] - offsets[i],
                [=](int32_t k) { return GraphPoint{vx[ring[k]], vy[ring[k]]}; }, AsTheyAre{});
        }
        if (centroidX != nullptr) centroidX[i] = m.x;
        if (centroidY != nullptr) centroidY[i] = m.y;
        if (area != nullptr) area[i] = m.area;
    }
}

}  // namespace vor
