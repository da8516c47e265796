// The planar graph built from a topology: brute-force Delaunay triangles
// stand in for the triangulation's, so that the graph is checked on its
// own. Every case runs the invariant check; geometry is compared with voronoi_cells'
// polygons of the same sites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <utility>
#include <cmath>
#include <string>
#include <vector>

#include "cell_builder.h"
#include "exact_predicates.h"
#include "planar_graph.h"
#include "support/brute_delaunay.h"
#include "support/cell_oracle.h"
#include "support/planar_graph_check.h"
#include "support/test_rng.h"

namespace vor {
namespace {

using vor_test::PlanarGraphData;
using vor_test::TopologyFixture;

// Turns site lists into planar graphs and tests them. A topology made by brute force goes through
// build(), which clips it to a box and copies the resulting arrays into plain vectors, so the
// checks need neither the graph nor its allocator afterwards. expectSoundGraph() is the common
// path of the geometric tests: it builds, runs the invariant check and compares ring areas with
// independently computed cells. Later tests call build() directly to feed it half-edge pairings, a
// flat box, faulty triangles or an allocator that fails.
struct Built {
    bool ok = false;
    // Filled in by buildPlanarGraph. It tells a size failure from a memory failure, since both
    // leave ok false.
    bool tooLarge = false;
    PlanarGraphData data;
};

Built build(const DelaunayTopology &topology, const float box[4], Allocator *memoryIn = nullptr) {
    CellBox cellBox{};
    // A box without area is not rejected here: the flag is passed on, because the builder must
    // still deliver the triangles in that case.
    const bool hasArea = makeCellBox(box[0], box[1], box[2], box[3], cellBox);
    Allocator local;
    Allocator &memory = memoryIn != nullptr ? *memoryIn : local;
    PlanarGraph graph;
    Built out;
    out.ok = buildPlanarGraph(topology, cellBox, hasArea, memory, graph, out.tooLarge);
    // After a failure the graph's arrays and counts are not read, and data stays empty.
    if (!out.ok) return out;
    PlanarGraphData &d = out.data;
    d.siteCount = graph.siteCount;
    d.minX = cellBox.minX;
    d.maxX = cellBox.maxX;
    d.minY = cellBox.minY;
    d.maxY = cellBox.maxY;
    d.vertexX.assign(graph.vertexX.data, graph.vertexX.data + graph.vertexCount);
    d.vertexY.assign(graph.vertexY.data, graph.vertexY.data + graph.vertexCount);
    // Edges are stored flat, two vertex indices and two site entries for each, so edge e occupies
    // positions 2e and 2e + 1 of both arrays.
    d.edgeVertices.assign(graph.edgeVertices.data, graph.edgeVertices.data + 2 * graph.edgeCount);
    d.edgeSites.assign(graph.edgeSites.data, graph.edgeSites.data + 2 * graph.edgeCount);
    // One more entry than there are sites: ring i runs from offset i up to offset i + 1. This copy
    // has to come before that of cellVertices, whose length is the last offset.
    d.cellOffsets.assign(graph.cellOffsets.data, graph.cellOffsets.data + graph.siteCount + 1);
    d.cellVertices.assign(graph.cellVertices.data,
                          graph.cellVertices.data + d.cellOffsets.back());
    d.triangles.assign(graph.triangles.data, graph.triangles.data + 3 * graph.triangleCount);
    return out;
}

struct Case {
    std::string name;
    std::vector<float> xs, ys;
    float box[4];
};

// About the box's centre, so that coordinates far from the origin keep
// the area's precision.
double centredArea(const vor_test::Polygon &p, const PlanarGraphData &d) {
    const double cx = 0.5 * (d.minX + d.maxX), cy = 0.5 * (d.minY + d.maxY);
    double sum = 0;
    for (size_t k = 0; k < p.size(); ++k) {
        // Shoelace sum, with the modulo closing the ring from the last vertex to the first. A
        // counter-clockwise unit square about the centre gives four terms of 0.5, so 2 in all and
        // an area of 1. An empty polygon skips the loop and has area 0.
        const vor_test::Vertex &u = p[k], &v = p[(k + 1) % p.size()];
        sum += (u.x - cx) * (v.y - cy) - (v.x - cx) * (u.y - cy);
    }
    return sum / 2;
}

// The invariants, and each ring's area against voronoi_cells' polygon.
Built expectSoundGraph(const Case &c, double areaTolerance = 1e-9) {
    const TopologyFixture topology = vor_test::bruteForceTopology(c.xs, c.ys);
    Built b = build(topology.view(), c.box);
    EXPECT_TRUE(b.ok) << c.name;
    // A fatal ASSERT needs a function returning void, so a failed build is recorded by the EXPECT
    // and left here, before the empty arrays are indexed.
    if (!b.ok) return b;
    EXPECT_EQ(vor_test::checkPlanarGraph(b.data, c.xs, c.ys, areaTolerance), "") << c.name;
    vor_test::GraphCase cells{c.xs, c.ys, {c.box[0], c.box[1], c.box[2], c.box[3]}, 0};
    const std::vector<vor_test::Polygon> polygons = vor_test::runCells(cells);
    const double boxArea = vor_test::boxArea(cells);
    for (size_t i = 0; i < c.xs.size(); ++i) {
        const double want = centredArea(polygons[i], b.data);
        // The tolerance is a fraction of the box's area, so one value serves boxes of any scale.
        // For the 6 by 6 box of the grid test, 1e-9 allows a difference of 3.6e-8.
        EXPECT_NEAR(vor_test::ringArea(b.data, int32_t(i)), want, areaTolerance * boxArea)
            << c.name << ", cell " << i << " of (" << c.xs[i] << ", " << c.ys[i] << ")";
    }
    return b;
}

std::vector<float> scaled(std::vector<float> v, float by, float plus = 0) {
    // The vector is taken by value, so the caller's unit coordinates can be scaled again for the
    // next case.
    for (float &x : v) x = x * by + plus;
    return v;
}

TEST(GraphPlanar, RandomSitesInAndAroundTheBox) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        TestRng rng{seed};
        Case c{"random sites, seed " + std::to_string(seed), {}, {}, {-1, 1, -1, 1}};
        // Between 3 and 30 sites, before a repeated one is added.
        const int n = 3 + int(rng.next() % 28);
        // Every fourth set spreads past the box, so that cells of sites
        // outside it reach in and edges cross it.
        const double spread = seed % 4 == 0 ? 3 : 1;
        for (int i = 0; i < n; ++i) {
            c.xs.push_back(float(spread * (2 * rng.unit() - 1)));
            c.ys.push_back(float(spread * (2 * rng.unit() - 1)));
        }
        // Seeds 20 and 40 also meet the condition above, so they combine a repeated site with the
        // wide spread.
        if (seed % 5 == 0) {  // a repeated site
            c.xs.push_back(c.xs[0]);
            c.ys.push_back(c.ys[0]);
        }
        expectSoundGraph(c);
    }
}

// Counts, per vertex, the rings it lies in.
std::vector<int> ringsPerVertex(const PlanarGraphData &d) {
    std::vector<int> count(d.vertexX.size(), 0);
    // A vertex that should be shared but was stored twice would show up here as two vertices with
    // smaller counts.
    for (int32_t v : d.cellVertices) ++count[size_t(v)];
    return count;
}

TEST(GraphPlanar, GridVerticesAreOneVertexOfFourCells) {
    Case c{"5 x 5 grid", {}, {}, {-1, 5, -1, 5}};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            c.xs.push_back(float(i));
            c.ys.push_back(float(j));
        }
    const Built b = expectSoundGraph(c);
    // 16 inner vertices, 16 crossings (each of the 8 lines twice), 4 corners.
    ASSERT_EQ(b.data.vertexX.size(), 36u);
    const std::vector<int> rings = ringsPerVertex(b.data);
    // Relies on the graph numbering the inner vertices before those on the box's border. The inner
    // ones lie at 0.5, 1.5, 2.5 and 3.5 on each axis, each at equal distance from the four sites
    // of a grid square, hence the four rings and the fraction of exactly one half.
    for (size_t v = 0; v < 16; ++v) {
        EXPECT_EQ(rings[v], 4) << "vertex " << v;
        EXPECT_EQ(b.data.vertexX[v] - std::floor(b.data.vertexX[v]), 0.5);
        EXPECT_EQ(b.data.vertexY[v] - std::floor(b.data.vertexY[v]), 0.5);
    }
}

TEST(GraphPlanar, SitesOnOneCircleShareOneVertex) {
    Case c{"twelve lattice points of radius 5", {5, 4, 3, 0, -3, -4, -5, -4, -3, 0, 3, 4},
           {0, 3, 4, 5, 4, 3, 0, -3, -4, -5, -4, -3}, {-10, 10, -10, 10}};
    const Built b = expectSoundGraph(c);
    // The centre and twelve rays, four of them through the box's corners.
    ASSERT_EQ(b.data.vertexX.size(), 13u);
    // All twelve sites have the same circumcentre, so it must come out once, exactly at the
    // origin, and as the first vertex.
    EXPECT_EQ(b.data.vertexX[0], 0);
    EXPECT_EQ(b.data.vertexY[0], 0);
    EXPECT_EQ(ringsPerVertex(b.data)[0], 12);
}

TEST(GraphPlanar, FewOrCollinearSites) {
    // Sites on one line form no triangle, so here the edges come from bisectors alone. For the
    // sites (0, 0) and (2, 2) the bisector is x + y = 2, which enters and leaves the box exactly
    // at the corners (0, 2) and (2, 0). For the sites at x = -1 and x = 1 it is x = 0, the box's
    // left side. A single site owns the whole box even when it lies outside.
    const Case cases[] = {
        {"two sites", {0, 1}, {0, 0.5f}, {-2, 2, -2, 2}},
        {"two sites, the bisector through a corner", {0, 2}, {0, 2}, {0, 2, 0, 2}},
        {"a diagonal line", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {-1, 5, -1, 5}},
        {"a horizontal line, bisectors parallel to sides", {0, 1, 3, 4.5f}, {1, 1, 1, 1},
         {-1, 5, -1, 5}},
        {"a vertical line, repeated sites", {2, 2, 2, 2}, {0, 1, 1, 3}, {0, 4, 0, 4}},
        {"one site", {1}, {2}, {0, 4, 0, 4}},
        {"one site outside the box", {10}, {20}, {0, 4, 0, 4}},
        {"the box in one cell", {0, 100}, {0, 100}, {1, 2, 1, 2}},
        {"a bisector along a side", {-1, 1, 3}, {1, 1, 1.5f}, {0, 4, 0, 4}},
        {"three sites", {0, 4, 2}, {0, 0, 3}, {-1, 5, -1, 4}},
    };
    for (const Case &c : cases) expectSoundGraph(c);
}

TEST(GraphPlanar, BoxesFarLargerOrSmallerThanTheSpacing) {
    TestRng rng{77};
    std::vector<float> xs, ys;
    for (int i = 0; i < 25; ++i) {
        xs.push_back(float(rng.unit()));
        ys.push_back(float(rng.unit()));
    }
    // The width of this box, twice FLT_MAX, overflows a float but not a double, and its area of
    // about 4.6e77 still fits a double.
    const float m = FLT_MAX;
    const Case cases[] = {
        {"box of FLT_MAX", xs, ys, {-m, m, -m, m}},
        {"box of 1e-30 about a site", xs, ys, {xs[3], xs[3] + 1e-30f, ys[3], ys[3] + 1e-30f}},
        {"box of 1e-30 on an edge", {0, 1}, {0, 0},
         {0.5f - 1e-30f, 0.5f + 1e-30f, -1e-30f, 1e-30f}},
        {"box of 1e-30 at a vertex", {0, 1, 0.5f}, {0, 0, 1},
         {0.5f - 1e-30f, 0.5f + 1e-30f, 0.375f - 1e-30f, 0.375f + 1e-30f}},
    };
    for (const Case &c : cases) expectSoundGraph(c);
}

TEST(GraphPlanar, HugeAndSubnormalCoordinates) {
    TestRng rng{2026};
    std::vector<float> unitX, unitY;
    for (int i = 0; i < 20; ++i) {
        unitX.push_back(float(rng.unit()));
        unitY.push_back(float(rng.unit()));
    }
    const float e20 = 1e20f, sub = 1e-39f;
    // Near 1e20 neighbouring floats are 2^43, about 8.8e12, apart, so a spread of 1e15 leaves only
    // some 114 distinct steps per axis and the sites snap to a coarse lattice. The last case stays
    // below the smallest normal float; its box area, about 1e-78, is still a normal double.
    const Case cases[] = {
        {"near 1e20", scaled(unitX, 1e15f, e20), scaled(unitY, 1e15f, e20),
         {e20, e20 + 1e15f, e20, e20 + 1e15f}},
        {"around 1e20, spread 1e20", scaled(unitX, e20), scaled(unitY, e20), {0, e20, 0, e20}},
        {"subnormal", scaled(unitX, sub), scaled(unitY, sub), {0, sub, 0, sub}},
    };
    for (const Case &c : cases) expectSoundGraph(c, 1e-6);
}

TEST(GraphPlanar, SiteOutsideTheBoxWithACellInside) {
    const Case c{"site left of the box", {-1, 1, 2, 1.5f}, {1, 0.5f, 2, 1}, {0, 3, 0, 3}};
    const Built b = expectSoundGraph(c);
    // The bisector of sites 0 and 1 is x = y / 4 - 0.1875, which is right of the box's left side
    // once y exceeds 0.75. Cell 0 therefore has a strip inside the box although its site has none.
    EXPECT_GT(vor_test::ringArea(b.data, 0), 0);
}

// The triangles counter-clockwise and each corner's opposite half-edge, by
// brute force, as a triangulation hands them over.
std::vector<int32_t> pairHalfEdges(TopologyFixture &f) {
    // A reference: the swaps below reorder the fixture's own triangles. The returned indices are
    // positions in that new order, so call this before building from the fixture.
    std::vector<int32_t> &t = f.triangles;
    for (size_t k = 0; k < t.size(); k += 3)
        if (orientFloats(f.x[size_t(t[k])], f.y[size_t(t[k])], f.x[size_t(t[k + 1])],
                         f.y[size_t(t[k + 1])], f.x[size_t(t[k + 2])], f.y[size_t(t[k + 2])]) < 0)
            std::swap(t[k + 1], t[k + 2]);
    // Half-edges on the hull find no partner and keep -1.
    std::vector<int32_t> opposite(t.size(), -1);
    // Half-edge h runs from corner h to the next corner of the same triangle, so 3 leads to 4, 4
    // to 5 and 5 back to 3.
    auto next = [](size_t h) { return h % 3 == 2 ? h - 2 : h + 1; };
    for (size_t h = 0; h < t.size(); ++h)
        for (size_t o = 0; o < t.size(); ++o)
            if (t[h] == t[next(o)] && t[next(h)] == t[o]) opposite[h] = int32_t(o);
    return opposite;
}

std::vector<std::pair<double, double>> sortedVertices(const PlanarGraphData &d) {
    std::vector<std::pair<double, double>> v;
    for (size_t i = 0; i < d.vertexX.size(); ++i) v.push_back({d.vertexX[i], d.vertexY[i]});
    // Builds may number the same vertices differently, so they are compared as sorted coordinates,
    // exactly.
    std::sort(v.begin(), v.end());
    return v;
}

// Edges paired by the triangulation or by the graph itself, or a pairing
// that does not hold together (then the graph pairs them itself): the
// same graph.
TEST(GraphPlanar, TheTriangulationsPairingGivesTheSameGraph) {
    for (uint64_t seed = 100; seed < 110; ++seed) {
        TestRng rng{seed};
        std::vector<float> xs, ys;
        for (int i = 0; i < 25; ++i) {
            xs.push_back(float(rng.unit() * 3 - 1));
            ys.push_back(float(rng.unit() * 3 - 1));
        }
        TopologyFixture f = vor_test::bruteForceTopology(xs, ys);
        std::vector<int32_t> opposite = pairHalfEdges(f);
        const float box[4] = {0, 1, 0, 1};
        const Built own = build(f.view(), box);
        DelaunayTopology withPairs = f.view();
        withPairs.triangleNeighbours = opposite.data();
        const Built paired = build(withPairs, box);
        std::vector<int32_t> broken = opposite;
        // Two kinds of damage: an index beyond the array's end, which must not be followed, and
        // below it one within range that names the following half-edge as partner.
        broken[seed % broken.size()] = int32_t(broken.size() + 5);
        broken[(seed * 7) % broken.size()] = int32_t((seed * 7 + 1) % broken.size());
        withPairs.triangleNeighbours = broken.data();
        const Built misled = build(withPairs, box);
        ASSERT_TRUE(own.ok && paired.ok && misled.ok) << "seed " << seed;
        for (const Built *b : {&own, &paired, &misled}) {
            EXPECT_EQ(vor_test::checkPlanarGraph(b->data, xs, ys), "") << "seed " << seed;
            EXPECT_EQ(sortedVertices(b->data), sortedVertices(own.data)) << "seed " << seed;
            EXPECT_EQ(b->data.edgeSites.size(), own.data.edgeSites.size()) << "seed " << seed;
            for (int32_t i = 0; i < int32_t(xs.size()); ++i)
                EXPECT_NEAR(vor_test::ringArea(b->data, i), vor_test::ringArea(own.data, i), 1e-12)
                    << "seed " << seed << ", cell " << i;
        }
    }
}

TEST(GraphPlanar, BoxWithoutAreaKeepsTheTriangles) {
    const TopologyFixture t = vor_test::bruteForceTopology({0, 4, 2, 1}, {0, 0, 3, 1});
    const float flat[4] = {0, 4, 1, 1};
    const Built b = build(t.view(), flat);
    ASSERT_TRUE(b.ok);
    EXPECT_TRUE(b.data.vertexX.empty());
    EXPECT_TRUE(b.data.edgeVertices.empty());
    EXPECT_TRUE(b.data.cellVertices.empty());
    // Site 3 lies inside the triangle of the other three, which gives three triangles of three
    // corners.
    EXPECT_EQ(b.data.triangles.size(), 9u);
    EXPECT_EQ(vor_test::checkPlanarGraph(b.data, {0, 4, 2, 1}, {0, 0, 3, 1}), "");
}

// Whatever the triangles say (sites missing, repeated, collinear, an edge
// in four triangles, later copies), the graph stays within its arrays.
TEST(GraphPlanar, FaultyTrianglesStayWithinTheArrays) {
    TopologyFixture t = vor_test::bruteForceTopology({0, 4, 2, 1, 3, 0, 2}, {0, 0, 3, 1, 1, 0, 1});
    // Seven sites make 0 to 6 the valid indices, so -1 and 7 are out of range. Site 5 repeats site
    // 0, several triples pile up on the edge between 0 and 1, and the last one is clockwise.
    const int32_t extra[] = {-1, 1, 2,  0, 0, 1,  0, 1, 6,  0, 1, 3,  0, 1, 4,
                             1, 0, 3,  5, 1, 2,  7, 1, 2,  0, 2, 1};
    t.triangles.insert(t.triangles.end(), std::begin(extra), std::end(extra));
    const float box[4] = {-1, 5, -1, 4};
    const Built b = build(t.view(), box);
    ASSERT_TRUE(b.ok);
    const PlanarGraphData &d = b.data;
    const auto vertices = int32_t(d.vertexX.size());
    for (int32_t v : d.edgeVertices) EXPECT_TRUE(v >= 0 && v < vertices);
    for (int32_t v : d.cellVertices) EXPECT_TRUE(v >= 0 && v < vertices);
    for (int32_t s : d.triangles) EXPECT_TRUE(s >= 0 && s < 7 && s != 5);
    EXPECT_EQ(d.cellOffsets[6], d.cellOffsets[5]) << "a later copy has no ring";
}

TEST(GraphPlanar, EveryAllocationMayFail) {
    TopologyFixture t = vor_test::bruteForceTopology({0, 4, 2, 1, 3, 9}, {0, 0, 3, 1, 1, 9});
    const float box[4] = {-1, 5, -1, 4};
    int32_t failing = 1;
    for (;; ++failing) {
        // A fresh allocator each round restarts its count, so every round fails one allocation
        // later than the one before. The first build that succeeds needed fewer allocations than
        // that and ends the loop.
        Allocator memory(failing);
        const Built b = build(t.view(), box, &memory);
        if (b.ok) break;
        EXPECT_TRUE(memory.failed()) << "allocation " << failing;
        // Running out of memory must not be reported as a graph that is too large.
        EXPECT_FALSE(b.tooLarge);
    }
    // Guards against a loop that ends early: at least the first ten allocations must each have
    // made the build fail.
    EXPECT_GT(failing, 10);
}

}  // namespace
}  // namespace vor
