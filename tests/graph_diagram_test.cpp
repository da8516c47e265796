// The diagram handle's triangles and hull, through the exported functions:
// a table of small cases with known answers, and the triangulation checker
// over the structured site families.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "families.h"
#include "support/triangulation_check.h"
#include "voronoi_graph.h"

namespace {

using vor_test::validateTriangulation;

struct Diagram {
    std::vector<int32_t> triangles, hull;
};

Diagram build(const std::vector<float> &x, const std::vector<float> &y) {
    voronoi_diagram *d = nullptr;
    Diagram out;
    const int32_t status = voronoi_diagram_create(int32_t(x.size()), -1e3f, 1e3f, -1e3f, 1e3f,
                                                  x.data(), y.data(), &d);
    EXPECT_EQ(status, 0);
    if (status != 0) return out;
    const int32_t t = voronoi_diagram_triangles(d, nullptr, 0);
    out.triangles.resize(3 * size_t(t));
    EXPECT_EQ(voronoi_diagram_triangles(d, out.triangles.data(), t), t);
    const int32_t h = voronoi_diagram_hull(d, nullptr, 0);
    out.hull.resize(size_t(h));
    EXPECT_EQ(voronoi_diagram_hull(d, out.hull.data(), h), h);
    voronoi_diagram_free(d);
    return out;
}

struct HullCase {
    const char *name;
    std::vector<float> x, y;
    std::vector<int32_t> hull;
    size_t triangles;
};

TEST(GraphDiagram, HullsAndTrianglesOfSmallCases) {
    const float nan = NAN;
    const HullCase cases[] = {
        {"no sites", {}, {}, {}, 0},
        {"one site", {2}, {3}, {0}, 0},
        {"two sites", {5, 1}, {0, 0}, {1, 0}, 0},
        {"a line, out of order", {3, 1, 4, 2}, {3, 1, 4, 2}, {1, 2}, 0},
        {"a clockwise triangle", {0, 0, 4}, {0, 3, 0}, {0, 2, 1}, 1},
        {"a square with sites on its sides and inside",
         {0, 2, 4, 4, 4, 2, 0, 0, 1.5f},
         {0, 0, 0, 2, 4, 4, 4, 2, 2.5f},
         {0, 2, 4, 6},
         8},
        {"repeats and NaN sites take no part", {0, nan, 4, 0, 2, 4, 1}, {0, 1, 0, 0, 3, 0, nan},
         {0, 2, 4}, 1},
        {"four cocircular sites", {1, 0, -1, 0}, {0, 1, 0, -1}, {3, 0, 1, 2}, 2},
    };
    for (const HullCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Diagram d = build(c.x, c.y);
        EXPECT_EQ(d.hull, c.hull);
        EXPECT_EQ(d.triangles.size(), 3 * c.triangles);
        int64_t emptyCircleFaults = 0;
        EXPECT_EQ(validateTriangulation(c.x, c.y, d.triangles, d.hull, emptyCircleFaults), "");
        EXPECT_EQ(emptyCircleFaults, 0);
    }
}

TEST(GraphDiagram, TrianglesTileTheHullWithEmptyCirclesOverEveryFamily) {
    for (const bench::Family f : bench::ALL_FAMILIES) {
        for (const size_t n : {size_t(50), size_t(1500)}) {
            const uint64_t seed = 17 + n;
            const bench::SiteSet s = bench::makeFamily(f, n, seed);
            SCOPED_TRACE(::testing::Message() << bench::familyName(f) << ", " << n
                                              << " sites, seed " << seed);
            const Diagram d = build(s.x, s.y);
            int64_t emptyCircleFaults = 0;
            EXPECT_EQ(validateTriangulation(s.x, s.y, d.triangles, d.hull, emptyCircleFaults),
                      "");
            EXPECT_EQ(emptyCircleFaults, 0);
        }
    }
}

}  // namespace
