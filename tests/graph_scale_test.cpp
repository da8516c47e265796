// voronoi_cells and voronoi_neighbours at every scale a float reaches: the
// cells tile the box and match brute force, and the neighbours are the
// Delaunay neighbours, however large or small the sites are and however
// the box compares with their spacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "support/cell_oracle.h"
#include "voronoi_graph.h"

namespace vor_test {
namespace {

float bitsToFloat(uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

GraphCase sitesInBox(std::vector<std::pair<float, float>> points, float x1, float x2, float y1,
                     float y2) {
    GraphCase c;
    for (auto [x, y] : points) {
        c.xs.push_back(x);
        c.ys.push_back(y);
    }
    c.box[0] = x1;
    c.box[1] = x2;
    c.box[2] = y1;
    c.box[3] = y2;
    return c;
}

struct ScaleFault {
    const char *name;
    GraphCase input;
};

// Inputs whose cells vanished, left part of the box in no cell or
// overlapped, or whose neighbours went missing.
std::vector<ScaleFault> scaleFaults() {
    const float s = 1e20f;
    const float d1 = bitsToFloat(1), d3 = bitsToFloat(3), d2 = bitsToFloat(2);
    return {
        {"box far larger than the spacing",
         sitesInBox({{0, 0}, {1, -1}}, -1e16f, 1e16f, -1e16f, 1e16f)},
        {"box of plus and minus FLT_MAX",
         sitesInBox({{433.554413f, -433.554413f}, {0, 0}}, -FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX)},
        {"subnormal sites in a box of 1", sitesInBox({{d1, d2}, {d3, 0}}, -1, 1, -1, 1)},
        {"box far smaller than the spacing", sitesInBox({{1, 0}, {0, 1}}, 0, 1e-30f, 0, 1e-30f)},
        {"box far smaller than the spacing, the edge off its diagonal",
         sitesInBox({{1, 0}, {-1, 0x1p-100f}}, -0x1p-100f, 0x1p-100f, -0x1p-100f, 0x1p-100f)},
        {"coordinates near 1e20",
         sitesInBox({{0.29f * s, 0.53f * s}, {-0.14f * s, -0.51f * s}, {-0.77f * s, -0.14f * s}},
                    -s, s, -s, s)},
        {"a site at FLT_MAX beside sites a thousand apart",
         sitesInBox({{-565.570312f, 545.713867f}, {-311.828125f, 449.053711f},
                     {97.7236328f, 892.637695f}, {-980.830078f, 0.208007812f},
                     {115.321289f, 1010.5459f}, {-826.147461f, FLT_MAX}, {-452.551758f, -453.478516f}},
                    -550, 1100, -1100, 550)},
    };
}

TEST(GraphScale, ScaleFaultsTileTheBoxAndMatchBruteForce) {
    for (const ScaleFault &f : scaleFaults()) {
        expectTiling(f.input, f.name);
        expectBruteForceCells(f.input, f.name);
    }
}

TEST(GraphScale, CoordinatesNear1e20KeepTheTrianglesThreeSides) {
    const GraphCase c = scaleFaults()[5].input;
    const auto rows = runNeighbours(c);
    EXPECT_EQ(rows[0], (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(rows[1], (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(rows[2], (std::vector<int32_t>{0, 1}));
}

// Sites on a lattice of step 2^-15 in (-1, 1): scaling by 2^e is exact for
// every e from -134 (the step is then 2^-149, the smallest subnormal) up to
// 127.
GraphCase latticeSites(uint32_t seed, int32_t n) {
    std::mt19937 rng(seed);
    GraphCase c;
    for (int32_t i = 0; i < n; ++i) {
        c.xs.push_back(std::ldexp(float(int32_t(rng() % 65535u) - 32767), -15));
        c.ys.push_back(std::ldexp(float(int32_t(rng() % 65535u) - 32767), -15));
    }
    return c;
}

GraphCase scaledCase(const GraphCase &base, int exponent, int boxExponent) {
    GraphCase c = base;
    for (float &x : c.xs) x = std::ldexp(x, exponent);
    for (float &y : c.ys) y = std::ldexp(y, exponent);
    const float half = std::ldexp(1.5f, boxExponent);
    c.box[0] = -half;
    c.box[1] = half;
    c.box[2] = -half;
    c.box[3] = half;
    return c;
}

// The Delaunay neighbours by brute force: i and j are neighbours when a
// stretch of their bisector of positive length is nearer to them than to
// any other site (each other site bounds the bisector's parameter on one
// side). clear is false when some stretch is too short to tell from a
// point, as for four cocircular sites.
std::set<std::pair<int32_t, int32_t>> bruteForceNeighbours(const GraphCase &c, bool &clear) {
    clear = true;
    std::set<std::pair<int32_t, int32_t>> pairs;
    const auto n = int32_t(c.xs.size());
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j) {
            const double ix = c.xs[size_t(i)], iy = c.ys[size_t(i)];
            const double jx = c.xs[size_t(j)], jy = c.ys[size_t(j)];
            const double mx = 0.5 * (ix + jx), my = 0.5 * (iy + jy);
            const double dx = iy - jy, dy = jx - ix;  // along the bisector
            double low = -INFINITY, high = INFINITY;
            for (int32_t k = 0; k < n && low <= high; ++k) {
                if (k == i || k == j) continue;
                const double kx = c.xs[size_t(k)] - ix, ky = c.ys[size_t(k)] - iy;
                // |p - i|^2 <= |p - k|^2 at p = m + t d: a t <= b.
                const double a = 2 * (dx * kx + dy * ky);
                const double b = kx * kx + ky * ky - 2 * ((mx - ix) * kx + (my - iy) * ky);
                if (a > 0)
                    high = std::min(high, b / a);
                else if (a < 0)
                    low = std::max(low, b / a);
                else if (b < 0)
                    high = -INFINITY;
            }
            const double length = (high - low) * std::hypot(dx, dy);
            if (length > 1e-7)
                pairs.insert({i, j});
            else if (length > -1e-7)
                clear = false;
        }
    return pairs;
}

std::set<std::pair<int32_t, int32_t>> pairsOf(const std::vector<std::vector<int32_t>> &rows) {
    std::set<std::pair<int32_t, int32_t>> pairs;
    for (size_t i = 0; i < rows.size(); ++i)
        for (int32_t j : rows[i]) {
            EXPECT_TRUE(std::binary_search(rows[size_t(j)].begin(), rows[size_t(j)].end(),
                                           int32_t(i)))
                << j << " is a neighbour of " << i << " but not the other way round";
            pairs.insert({std::min(int32_t(i), j), std::max(int32_t(i), j)});
        }
    return pairs;
}

const int EXPONENTS[] = {-134, -127, -110, -64, -33, -32, -20, 0, 20, 32, 33, 60, 61, 62, 64, 90, 120, 127};

TEST(GraphScale, NeighboursAreTheDelaunayNeighboursAtEveryScale) {
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        const int32_t n = 3 + int32_t(seed * 7 % 28);
        const GraphCase base = latticeSites(seed, n);
        bool clear = false;
        const auto want = bruteForceNeighbours(base, clear);
        for (const int e : EXPONENTS) {
            const auto got = pairsOf(runNeighbours(scaledCase(base, e, e)));
            if (clear) {
                EXPECT_EQ(got, want) << "seed " << seed << ", sites times 2^" << e;
            }
            // Exact scaling leaves the sweep's decisions as they are.
            EXPECT_EQ(got, pairsOf(runNeighbours(base))) << "seed " << seed << ", 2^" << e;
        }
    }
}

TEST(GraphScale, CellsTileEveryBoxAtEveryScale) {
    // The box from 2^60 times smaller than the sites' spread to 2^60 times
    // larger. Where the two differ by far more than a float's precision,
    // only the tiling is checked: in a box far smaller than the spacing the
    // cells are exact only up to rounding at the sites' scale, and in one
    // far larger the brute-force cells, cut from the box, lose the small
    // cells to rounding at the box's scale.
    const int boxRatios[] = {-60, -20, 0, 20, 60};
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const int32_t n = 2 + int32_t(seed * 5 % 24);
        const GraphCase base = latticeSites(seed + 100, n);
        for (const int e : EXPONENTS)
            for (const int r : boxRatios) {
                if (e + r > 126 || e + r < -148) continue;
                const GraphCase c = scaledCase(base, e, e + r);
                const std::string label = "seed " + std::to_string(seed) + ", sites times 2^" +
                                          std::to_string(e) + ", box 2^" + std::to_string(r) +
                                          " times theirs";
                expectTiling(c, label);
                if (std::abs(r) < 60) expectBruteForceCells(c, label);
            }
    }
}

}  // namespace
}  // namespace vor_test
