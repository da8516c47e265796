// voronoi_cells and voronoi_neighbours through the graph library's exports,
// against brute-force cells that use every other site, not only the
// neighbours the sweep found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "support/cell_oracle.h"
#include "voronoi_graph.h"

namespace vor_test {
namespace {

// Coordinates on a 1/100 lattice in [-100, 100]: portable across standard
// libraries, and rich in near-degenerate quadruples.
GraphCase randomCase(uint32_t seed, int32_t n, std::vector<float> box) {
    // The sequence of std::mt19937 is fixed by the standard while the distributions are not, so
    // coordinates come from a plain remainder and a seed names the same case everywhere.
    std::mt19937 rng(seed);
    GraphCase c;
    for (int32_t i = 0; i < n; ++i) {
        // The draw is cast to signed before 10000 is taken off, else small draws would wrap round
        // as unsigned: 12345 becomes 2345, then about 23.45.
        c.xs.push_back(float(int32_t(rng() % 20001u) - 10000) * 0.01f);
        c.ys.push_back(float(int32_t(rng() % 20001u) - 10000) * 0.01f);
    }
    // Copied without a length check: box must hold four values at most, in the order first x
    // bound, second x bound, first y bound, second y bound.
    std::copy(box.begin(), box.end(), c.box);
    return c;
}

TEST(GraphCells, RandomCellsMatchBruteForce) {
    // The first box holds every site with a margin, the second cuts through their range, and the
    // third has both pairs of bounds reversed.
    const std::vector<std::vector<float>> boxes = {
        {-120, 120, -120, 120}, {-30, 70, -80, 10}, {100, -100, 50, -50}};
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // 7 and 60 share no factor, so the 60 seeds take each n from 2 to 61 exactly once: seed 1
        // gives 9, seed 60 gives 2. Changing the number of seeds or the factor loses that
        // coverage.
        const int32_t n = 2 + int32_t(seed * 7 % 60);
        const GraphCase c = randomCase(seed, n, boxes[seed % boxes.size()]);
        const std::string label = "seed " + std::to_string(seed) + ", n " + std::to_string(n);
        expectBruteForceCells(c, label);
        expectTiling(c, label);
    }
}

// Points keep their order, so a site's index is its place in the list; the tests that check single
// cells rely on this. A minDistance of 0 leaves the filter off.
GraphCase fromPoints(std::vector<std::pair<float, float>> points, std::vector<float> box,
                     float minDistance = 0) {
    GraphCase c;
    for (auto [x, y] : points) {
        c.xs.push_back(x);
        c.ys.push_back(y);
    }
    std::copy(box.begin(), box.end(), c.box);
    c.minDistance = minDistance;
    return c;
}

// Point (i, j) has index i * side + j. Points of one row or column share a coordinate exactly, so
// the corners of every grid square are cocircular even with step 0.1, where rounding makes the
// spacing slightly uneven.
std::vector<std::pair<float, float>> grid(int32_t side, float step) {
    std::vector<std::pair<float, float>> points;
    for (int32_t i = 0; i < side; ++i)
        for (int32_t j = 0; j < side; ++j) points.emplace_back(float(i) * step, float(j) * step);
    return points;
}

// Rounding to float moves most points slightly off the circle, so they are near ties as well as
// exact ones. The centre goes last, at index count.
std::vector<std::pair<float, float>> circle(int32_t count, float radius, bool centre) {
    std::vector<std::pair<float, float>> points;
    for (int32_t k = 0; k < count; ++k) {
        const double angle = 2 * M_PI * k / count;
        points.emplace_back(float(radius * std::cos(angle)), float(radius * std::sin(angle)));
    }
    if (centre) points.emplace_back(0.0f, 0.0f);
    return points;
}

// Starts at the origin. The steps used below (3, 2.5 and 1.5) multiply without rounding, so these
// sites are exactly collinear.
std::vector<std::pair<float, float>> line(int32_t count, float dx, float dy) {
    std::vector<std::pair<float, float>> points;
    for (int32_t k = 0; k < count; ++k) points.emplace_back(float(k) * dx, float(k) * dy);
    return points;
}

struct DegenerateCase {
    const char *name;
    GraphCase input;
};

// Shared by the brute-force test and the neighbour test, so a case added here has to satisfy both.
std::vector<DegenerateCase> degenerateCases() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto repeated = grid(4, 1);
    // The last four sites, 16 to 19, repeat sites 5, 11, 5 and 0. The final one has -0.0 for y,
    // which compares equal to 0 though its bits differ.
    repeated.insert(repeated.end(), {{1, 1}, {2, 3}, {1, 1}, {0, -0.0f}});
    // In "box beside the sites" the corner site (2, 2) is the nearest to every point of the box,
    // so the other eight cells have nothing inside it.
    return {
        {"collinear horizontal", fromPoints(line(12, 3, 0), {-5, 40, -10, 10})},
        {"collinear vertical", fromPoints(line(12, 0, 2.5f), {-10, 10, -5, 30})},
        {"collinear diagonal", fromPoints(line(9, 1.5f, 1.5f), {-5, 15, -5, 15})},
        {"grid 7x7", fromPoints(grid(7, 1), {-2, 8, -2, 8})},
        {"grid 6x6 of step 0.1", fromPoints(grid(6, 0.1f), {-0.2f, 0.7f, -0.2f, 0.7f})},
        {"cocircular 24", fromPoints(circle(24, 5, false), {-10, 10, -10, 10})},
        {"cocircular 24 and centre", fromPoints(circle(24, 5, true), {-10, 10, -10, 10})},
        {"two sites", fromPoints({{0, 0}, {2, 0}}, {-10, 10, -10, 10})},
        {"one site", fromPoints({{3, 4}}, {-10, 10, -10, 10})},
        {"box cuts through the sites", fromPoints(grid(8, 1.3f), {2.1f, 5.3f, -1, 3.7f})},
        {"box beside the sites", fromPoints(grid(3, 1), {5, 9, 5, 9})},
        {"box edge through sites", fromPoints(grid(4, 1), {0, 3, 1, 2})},
        {"repeated sites", fromPoints(repeated, {-2, 5, -2, 5})},
        {"NaN and infinite sites",
         fromPoints({{0, 0}, {nan, 1}, {4, 0}, {2, inf}, {2, 3}, {-inf, nan}, {5, 5}},
                    {-10, 10, -10, 10}),
        },
    };
}

TEST(GraphCells, DegenerateInputMatchesBruteForce) {
    for (const DegenerateCase &d : degenerateCases()) {
        expectBruteForceCells(d.input, d.name);
        expectTiling(d.input, d.name);
    }
}

TEST(GraphCells, RepeatedSitesAndNonFiniteSitesHaveEmptyCells) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const GraphCase c = fromPoints({{1, 1}, {1, 1}, {0.0f, 4}, {-0.0f, 4}, {nan, 2}, {5, 0}},
                                   {-10, 10, -10, 10});
    const std::vector<Polygon> cells = runCells(c);
    // Of equal sites the one with the lowest index keeps the cell, and -0.0 counts as equal to
    // 0.0: site 2 owns the cell at (0, 4) and site 3 gets none.
    EXPECT_FALSE(cells[0].empty());
    EXPECT_TRUE(cells[1].empty());
    EXPECT_FALSE(cells[2].empty());
    EXPECT_TRUE(cells[3].empty());
    EXPECT_TRUE(cells[4].empty());
    EXPECT_FALSE(cells[5].empty());
}

TEST(GraphCells, CloseSitesOverlapWhereTheirEdgeIsDropped) {
    // Sites 0 and 1 lie 0.5 apart, under the minimum distance: neither cell
    // is cut by the other's half-plane, so each contains the cell it has
    // without the filter and reaches across their common edge, past the
    // other site. Every other cell is unchanged.
    GraphCase c = fromPoints({{0, 0}, {0.5f, 0}, {10, 5}, {-6, 7}, {3, -8}, {-4, -5}},
                             {-20, 20, -20, 20}, 1.0f);
    // One input is run twice with only minDistance changed. Apart from sites 0 and 1, the closest
    // pair is about 6.4 apart, so a minimum of 1 affects that pair alone.
    const std::vector<Polygon> filtered = runCells(c);
    c.minDistance = 0;
    const std::vector<Polygon> plain = runCells(c);
    for (size_t i : {0u, 1u}) {
        // The two cells share parts of their boundary, where rounding can put a vertex on either
        // side, hence the tolerance. The other site lies well inside and needs none.
        for (const Vertex &v : plain[i]) EXPECT_TRUE(containsPoint(filtered[i], v.x, v.y, 1e-9));
        EXPECT_TRUE(containsPoint(filtered[i], c.xs[1 - i], c.ys[1 - i], 0)) << i;
        EXPECT_GT(signedArea(filtered[i]), signedArea(plain[i]) + 1);
    }
    for (size_t i = 2; i < plain.size(); ++i)
        EXPECT_EQ(comparePolygons(filtered[i], plain[i], 1e-12, 1e-12), "") << i;
}

TEST(GraphCells, BoxWithoutAreaOrNotFiniteGivesEmptyCells) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<float>> boxes = {
        {1, 1, -10, 10}, {-10, 10, 2, 2}, {-inf, inf, -10, 10}, {nan, 10, -10, 10}};
    for (const auto &box : boxes) {
        // These nine sites are finite and distinct, so an empty result can only come from the box.
        const GraphCase c = fromPoints(grid(3, 1), box);
        for (const Polygon &p : runCells(c)) EXPECT_TRUE(p.empty());
    }
}

TEST(GraphCells, ExtremeValuesGiveBoundedFiniteCellsInsideTheBox) {
    // Sites and boxes drawn from NaN, infinities, the largest and smallest
    // floats, zeros and small integers: no crash, the count within the
    // bound, every vertex finite and inside the box.
    const uint32_t bits[] = {0x7FC00000u, 0xFF800000u, 0x7F800000u, 0x7F7FFFFFu, 0xFF7FFFFFu,
                             0x00000001u, 0x80000000u, 0x00000000u, 0x3F800000u, 0x40400000u};
    std::mt19937 rng(77);
    // Half of the values are integers from -5 to 5, so that repeated sites, lines and ties turn up
    // often; the others are picked from the bit patterns, copied with memcpy to keep them
    // unchanged.
    auto value = [&]() {
        if (rng() % 2u == 0) return float(int32_t(rng() % 11u) - 5);
        float v;
        std::memcpy(&v, &bits[rng() % 10u], sizeof v);
        return v;
    };
    for (int trial = 0; trial < 3000; ++trial) {
        GraphCase c;
        const int32_t n = 1 + int32_t(rng() % 9u);
        for (int32_t i = 0; i < n; ++i) {
            c.xs.push_back(value());
            c.ys.push_back(value());
        }
        for (float &b : c.box) b = value();
        // About one trial in four draws a minimum distance from the same values, so it may be
        // negative, infinite or NaN.
        c.minDistance = rng() % 4u == 0 ? value() : 0.0f;
        const std::vector<Polygon> cells = runCells(c);
        // Bounds may be drawn in reverse, so they are sorted first. A NaN in first place makes
        // both results NaN and every vertex fails; in second place both results equal the first
        // bound.
        const double minX = std::min(c.box[0], c.box[1]), maxX = std::max(c.box[0], c.box[1]);
        const double minY = std::min(c.box[2], c.box[3]), maxY = std::max(c.box[2], c.box[3]);
        for (const Polygon &p : cells)
            for (const Vertex &v : p) {
                // The generator runs on from trial to trial, so a failing trial cannot be started
                // by its number alone; the message below prints its box and sites.
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << "trial " << trial;
                ASSERT_TRUE(v.x >= minX && v.x <= maxX && v.y >= minY && v.y <= maxY)
                    << "trial " << trial << ": (" << v.x << ", " << v.y << "), box "
                    << ::testing::PrintToString(std::vector<float>(c.box, c.box + 4)) << ", sites "
                    << ::testing::PrintToString(c.xs) << ::testing::PrintToString(c.ys);
            }
    }
}

TEST(GraphCells, TooSmallCapacityWritesOffsetsOnly) {
    const GraphCase c = randomCase(11, 40, {-120, 120, -120, 120});
    const std::vector<Polygon> full = runCells(c);
    const int32_t n = 40;
    // Filled with -1 so that offsets left unwritten show up: their differences would be 0, not the
    // cells' sizes.
    std::vector<int32_t> offsets(n + 1, -1);
    // With null outputs and capacity 0 the call just returns the number of vertices over all
    // cells.
    const int32_t total = voronoi_cells(n, c.box[0], c.box[1], c.box[2], c.box[3], 0, c.xs.data(),
                                        c.ys.data(), nullptr, nullptr, nullptr, 0);
    ASSERT_GT(total, 0);
    for (int32_t capacity : {0, 1, total - 1}) {
        // The arrays are longer than total and filled with a marker, so a write within the count
        // or just past it is noticed.
        std::vector<double> xs(size_t(total) + 2, 7.0), ys(xs);
        EXPECT_EQ(voronoi_cells(n, c.box[0], c.box[1], c.box[2], c.box[3], 0, c.xs.data(),
                                c.ys.data(), offsets.data(), xs.data(), ys.data(), capacity),
                  total);
        EXPECT_TRUE(std::all_of(xs.begin(), xs.end(), [](double v) { return v == 7.0; }));
        EXPECT_TRUE(std::all_of(ys.begin(), ys.end(), [](double v) { return v == 7.0; }));
        for (int32_t i = 0; i < n; ++i)
            EXPECT_EQ(offsets[size_t(i) + 1] - offsets[size_t(i)], int32_t(full[size_t(i)].size()));
    }
    // Exactly the count: the second pass writes the same cells.
    std::vector<double> xs(size_t(total) + 1, 7.0), ys(xs);
    EXPECT_EQ(voronoi_cells(n, c.box[0], c.box[1], c.box[2], c.box[3], 0, c.xs.data(), c.ys.data(),
                            offsets.data(), xs.data(), ys.data(), total),
              total);
    // The one element beyond the capacity must still hold the marker.
    EXPECT_EQ(xs[size_t(total)], 7.0);
    for (int32_t i = 0; i < n; ++i)
        for (size_t v = 0; v < full[size_t(i)].size(); ++v) {
            // Compared without tolerance: the same input must give the same doubles on every call.
            EXPECT_EQ(xs[size_t(offsets[size_t(i)]) + v], full[size_t(i)][v].x);
            EXPECT_EQ(ys[size_t(offsets[size_t(i)]) + v], full[size_t(i)][v].y);
        }
}

TEST(GraphNeighbours, SortedUniqueSymmetricAndBoundingTheCells) {
    std::vector<GraphCase> inputs;
    for (uint32_t seed = 1; seed <= 20; ++seed)
        inputs.push_back(randomCase(seed, 5 + int32_t(seed * 13 % 200), {-100, 100, -100, 100}));
    for (const DegenerateCase &d : degenerateCases()) inputs.push_back(d.input);
    for (const GraphCase &c : inputs) {
        const auto rows = runNeighbours(c);
        const auto cells = runCells(c);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_TRUE(std::is_sorted(rows[i].begin(), rows[i].end()));
            // Finds repeats only among adjacent entries, so it depends on the row being sorted.
            EXPECT_EQ(std::adjacent_find(rows[i].begin(), rows[i].end()), rows[i].end());
            // A convex cell has as many vertices as sides, with at most one side per neighbour and
            // four from the box: two neighbours allow six vertices.
            EXPECT_LE(cells[i].size(), rows[i].size() + 4);
            for (int32_t j : rows[i]) {
                // Fatal checks, because j indexes rows just below.
                ASSERT_GE(j, 0);
                ASSERT_LT(size_t(j), rows.size());
                EXPECT_NE(size_t(j), i);
                EXPECT_TRUE(std::binary_search(rows[size_t(j)].begin(), rows[size_t(j)].end(),
                                               int32_t(i)))
                    << j << " is a neighbour of " << i << " but not the other way round";
            }
        }
    }
}

TEST(GraphNeighbours, SquareHasItsFourSides) {
    const GraphCase c = fromPoints({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5f, 0.5f}}, {-5, 5, -5, 5});
    const auto rows = runNeighbours(c);
    // The centre site touches all four corners. It also separates opposite corners, so site 0 has
    // 1, 2 and 4 as neighbours but not 3.
    EXPECT_EQ(rows[4], (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(rows[0], (std::vector<int32_t>{1, 2, 4}));
}

}  // namespace
}  // namespace vor_test
