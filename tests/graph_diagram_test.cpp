// The diagram handle's triangles and hull, through the exported functions:
// a table of small cases with known answers, and the triangulation checker
// over the structured site families.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/families.h"
#include "support/planar_graph_check.h"
#include "support/triangulation_check.h"
#include "voronoi_graph.h"

namespace {

using vor_test::validateTriangulation;

struct Diagram {
    std::vector<int32_t> triangles, hull;
    vor_test::PlanarGraphData graph;
};

struct Box {
    float minX, maxX, minY, maxY;
};

// Everything a handle holds, read through the getters, each asked for its
// count first.
Diagram build(const std::vector<float> &x, const std::vector<float> &y,
              Box box = {-1e3f, 1e3f, -1e3f, 1e3f}) {
    voronoi_diagram *d = nullptr;
    Diagram out;
    const int32_t n = int32_t(x.size());
    const int32_t status =
        voronoi_diagram_create(n, box.minX, box.maxX, box.minY, box.maxY, x.data(), y.data(), &d);
    EXPECT_EQ(status, 0);
    if (status != 0) return out;
    vor_test::PlanarGraphData &g = out.graph;
    g.siteCount = n;
    g.minX = box.minX;
    g.maxX = box.maxX;
    g.minY = box.minY;
    g.maxY = box.maxY;
    const int32_t v = voronoi_diagram_vertices(d, nullptr, nullptr, 0);
    g.vertexX.resize(size_t(v));
    g.vertexY.resize(size_t(v));
    EXPECT_EQ(voronoi_diagram_vertices(d, g.vertexX.data(), g.vertexY.data(), v), v);
    const int32_t e = voronoi_diagram_edges(d, nullptr, nullptr, nullptr, nullptr, 0);
    const size_t edges = size_t(e);
    std::vector<int32_t> v1(edges), v2(edges), s1(edges), s2(edges);
    EXPECT_EQ(voronoi_diagram_edges(d, v1.data(), v2.data(), s1.data(), s2.data(), e), e);
    for (int32_t k = 0; k < e; ++k) {
        g.edgeVertices.insert(g.edgeVertices.end(), {v1[size_t(k)], v2[size_t(k)]});
        g.edgeSites.insert(g.edgeSites.end(), {s1[size_t(k)], s2[size_t(k)]});
    }
    g.cellOffsets.resize(size_t(n) + 1);
    const int32_t r = voronoi_diagram_cells(d, g.cellOffsets.data(), nullptr, 0);
    g.cellVertices.resize(size_t(r));
    EXPECT_EQ(voronoi_diagram_cells(d, g.cellOffsets.data(), g.cellVertices.data(), r), r);
    const int32_t t = voronoi_diagram_triangles(d, nullptr, 0);
    out.triangles.resize(3 * size_t(t));
    EXPECT_EQ(voronoi_diagram_triangles(d, out.triangles.data(), t), t);
    const int32_t h = voronoi_diagram_hull(d, nullptr, 0);
    out.hull.resize(size_t(h));
    EXPECT_EQ(voronoi_diagram_hull(d, out.hull.data(), h), h);
    voronoi_diagram_free(d);
    g.triangles = out.triangles;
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

// "" when every edge runs from vertex1 to vertex2 counter-clockwise round
// its first site's cell, as the header promises: in that site's ring,
// vertex2 follows vertex1.
std::string edgesRunRoundTheirFirstSite(const vor_test::PlanarGraphData &g) {
    for (size_t e = 0; 2 * e < g.edgeSites.size(); ++e) {
        const int32_t site = g.edgeSites[2 * e];
        const int32_t from = g.edgeVertices[2 * e], to = g.edgeVertices[2 * e + 1];
        const int32_t begin = g.cellOffsets[size_t(site)], end = g.cellOffsets[size_t(site) + 1];
        bool found = false;
        for (int32_t k = begin; k < end && !found; ++k)
            found = g.cellVertices[size_t(k)] == from &&
                    g.cellVertices[size_t(k + 1 < end ? k + 1 : begin)] == to;
        if (!found) return "edge " + std::to_string(e) + " does not run round site1's cell";
    }
    return "";
}

// Over every family, in the family's own box and in one that cuts through
// the sites: the triangles tile the hull with empty circles, and the graph
// holds together (planar, rings that tile the box, shared vertices).
TEST(GraphDiagram, TrianglesAndGraphHoldOverEveryFamily) {
    for (const bench::Family f : bench::ALL_FAMILIES) {
        for (const size_t n : {size_t(50), size_t(1500)}) {
            const uint64_t seed = 17 + n;
            const bench::SiteSet s = bench::makeFamily(f, n, seed);
            SCOPED_TRACE(::testing::Message() << bench::familyName(f) << ", " << n
                                              << " sites, seed " << seed);
            const Box whole{s.box.x1, s.box.x2, s.box.y1, s.box.y2};
            const float midX = 0.5f * whole.minX + 0.5f * whole.maxX;
            const float midY = 0.5f * whole.minY + 0.5f * whole.maxY;
            const Box cut{midX - 0.3f * (whole.maxX - whole.minX), midX,
                          midY - 0.2f * (whole.maxY - whole.minY), midY};
            for (const Box *boxes : {&whole, &cut}) {
                const Box &box = *boxes;
                const Diagram d = build(s.x, s.y, box);
                if (boxes == &whole) {  // the triangles do not depend on the box
                    int64_t emptyCircleFaults = 0;
                    EXPECT_EQ(
                        validateTriangulation(s.x, s.y, d.triangles, d.hull, emptyCircleFaults),
                        "");
                    EXPECT_EQ(emptyCircleFaults, 0);
                }
                const std::string fault = vor_test::checkPlanarGraph(d.graph, s.x, s.y);
                // Sites from 1 to 1e30 apart have distinct vertices closer
                // together than double rounding: they may share coordinates.
                if (f == bench::Family::PowerOfTenX &&
                    fault.rfind("two vertices at one point", 0) == 0)
                    continue;
                EXPECT_EQ(fault, "");
                EXPECT_EQ(edgesRunRoundTheirFirstSite(d.graph), "");
                if (HasFailure()) return;
            }
        }
    }
}

// Two sites an ulp-scale apart against others 2^53 and more away: each
// circumcentre is computed from its triangle's two short sides, else the
// far site's differences lose the near pair's own difference and the near
// sites' rings came out clockwise (so empty).
TEST(GraphDiagram, CellsOfANearPairAmongFarSitesTileTheBox) {
    const std::vector<float> fx{-0x1.d6d808p+65f, -0x1.894c74p+65f, -0x1.5989eap+66f,
                                -0x1.83cee2p-1f, 0x1.113afap-1f};
    const std::vector<float> fy{-0x1.5aba6ap+66f, -0x1.6e4ad4p+64f, -0x1.a9eedep+65f,
                                -0x1.18cf68p-1f, 0x1.aad7a4p-1f};
    struct Case {
        float spread;  // of the far sites
        uint32_t seed;
    };
    for (const Case c : {Case{0, 0}, Case{1e17f, 1}, Case{1e20f, 2}, Case{1e30f, 3},
                         Case{1e36f, 4}}) {
        std::vector<float> x = fx, y = fy;
        float half = 1e20f;
        if (c.spread > 0) {
            bench::Random rng(c.seed);
            x = {-0.7f, 0.6f};
            y = {-0.5f, 0.8f};
            for (int k = 0; k < 6; ++k) {
                x.push_back(float(rng.uniform(-1, 1)) * c.spread);
                y.push_back(float(rng.uniform(-1, 1)) * c.spread);
            }
            half = c.spread;
        }
        SCOPED_TRACE(::testing::Message() << "spread " << c.spread << ", seed " << c.seed);
        const Diagram d = build(x, y, {-half, half, -half, half});
        EXPECT_EQ(vor_test::checkPlanarGraph(d.graph, x, y), "");
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_GT(d.graph.cellOffsets[i + 1], d.graph.cellOffsets[i]) << "site " << i;
    }
}

// Coordinates anywhere in the float range, subnormal to FLT_MAX, mixed:
// the exact tests' expansions then keep nearly every component (this once
// overran the incircle test's buffers).
TEST(GraphDiagram, SitesOfEveryMagnitudeAtOnceStayWithinTheExactTestsBuffers) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        bench::Random rng(seed);
        std::vector<float> x, y;
        for (int i = 0; i < 60; ++i) {
            for (std::vector<float> *v : {&x, &y}) {
                const uint32_t bits = uint32_t(rng.next() % 0x7F800000u);  // finite, positive
                float f;
                std::memcpy(&f, &bits, sizeof f);
                v->push_back(rng.next() % 2 ? f : -f);
            }
        }
        const Diagram d = build(x, y, {-3e38f, 3e38f, -3e38f, 3e38f});
        EXPECT_GE(d.hull.size(), 3u);
        EXPECT_GE(d.triangles.size(), 3u);
    }
}

}  // namespace
