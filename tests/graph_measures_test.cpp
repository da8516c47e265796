// Areas and centroids of hand-made rings, including ones far from the
// origin (where coordinates taken from the origin would cancel), empty and
// degenerate rings, and graphs without cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cell_measures.h"

namespace vor {
namespace {

struct Ring {
    const char *name;
    std::vector<double> x, y;  // counter-clockwise
    double area, centroidX, centroidY;  // NaN centroid: expected NaN
};

// One graph whose cell i is ring i, its vertices listed once per ring.
void buildGraph(const std::vector<Ring> &rings, Allocator &memory, PlanarGraph &graph) {
    size_t total = 0;
    for (const Ring &r : rings) total += r.x.size();
    graph.siteCount = int32_t(rings.size());
    graph.vertexCount = int32_t(total);
    ASSERT_TRUE(graph.vertexX.allocate(memory, total));
    ASSERT_TRUE(graph.vertexY.allocate(memory, total));
    ASSERT_TRUE(graph.cellOffsets.allocate(memory, rings.size() + 1));
    ASSERT_TRUE(graph.cellVertices.allocate(memory, total));
    int32_t v = 0;
    graph.cellOffsets.data[0] = 0;
    for (size_t i = 0; i < rings.size(); ++i) {
        // Listed backwards into the vertex arrays, so that ring order and
        // vertex order differ.
        for (size_t k = 0; k < rings[i].x.size(); ++k) {
            const int32_t index = int32_t(total) - 1 - v;
            graph.vertexX.data[index] = rings[i].x[k];
            graph.vertexY.data[index] = rings[i].y[k];
            graph.cellVertices.data[v++] = index;
        }
        graph.cellOffsets.data[i + 1] = v;
    }
}

void expectNear(double got, double want, double tolerance, const char *what, const char *name) {
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << name << ": " << what << " " << got;
    else
        EXPECT_NEAR(got, want, tolerance) << name << ": " << what;
}

TEST(GraphCellMeasures, Rings) {
    const double far = 1e15;
    const std::vector<Ring> rings = {
        {"unit square", {0, 1, 1, 0}, {0, 0, 1, 1}, 1, 0.5, 0.5},
        {"triangle", {0, 3, 0}, {0, 0, 3}, 4.5, 1, 1},
        {"empty", {}, {}, 0, NAN, NAN},
        {"square at 1e15", {far, far + 1, far + 1, far}, {-far, -far, 1 - far, 1 - far}, 1,
         far + 0.5, 0.5 - far},
        {"a rectangle with vertices on two sides",
         {0, 4, 4, 2, 0, 0},
         {0, 0, 2, 2, 2, 1},
         8,
         2,
         1},
        {"one vertex", {2}, {3}, 0, 2, 3},
        {"two vertices", {1, 3}, {1, 5}, 0, 2, 3},
        {"three on a line", {0, 1, 2}, {0, 1, 2}, 0, 1, 1},
        {"tiny square", {0, 1e-300, 1e-300, 0}, {0, 0, 1e-300, 1e-300}, 0, 0.5e-300,
         0.5e-300},
    };
    Allocator memory;
    PlanarGraph graph;
    buildGraph(rings, memory, graph);
    if (HasFatalFailure()) return;
    std::vector<double> cx(rings.size()), cy(rings.size()), area(rings.size());
    cellMeasures(graph, cx.data(), cy.data(), area.data());
    for (size_t i = 0; i < rings.size(); ++i) {
        const Ring &r = rings[i];
        const double size = std::max(1.0, std::fabs(r.centroidX) + std::fabs(r.centroidY));
        expectNear(area[i], r.area, 1e-12 * std::max(1.0, r.area), "area", r.name);
        expectNear(cx[i], r.centroidX, 1e-15 * size, "centroid x", r.name);
        expectNear(cy[i], r.centroidY, 1e-15 * size, "centroid y", r.name);
    }
    // Any output may be left out.
    std::vector<double> areaOnly(rings.size());
    cellMeasures(graph, nullptr, nullptr, areaOnly.data());
    EXPECT_EQ(areaOnly, area);
    cellMeasures(graph, nullptr, nullptr, nullptr);
}

TEST(GraphCellMeasures, GraphWithoutCells) {
    PlanarGraph graph;  // a box without area: no rings at all
    graph.siteCount = 3;
    std::vector<double> cx(3, 7), cy(3, 7), area(3, 7);
    cellMeasures(graph, cx.data(), cy.data(), area.data());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isnan(cx[size_t(i)]) && std::isnan(cy[size_t(i)]));
        EXPECT_EQ(area[size_t(i)], 0);
    }
}

}  // namespace
}  // namespace vor
