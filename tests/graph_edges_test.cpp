// voronoi_edges: voronoi's segments, bit for bit, with the two sites whose
// bisector each one lies on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "voronoi.h"
#include "voronoi_graph.h"

namespace {

// One call's arguments. Index i of xs and ys is site i, and box holds two low-high pairs, passed
// on in this order.
struct Input {
    std::vector<float> xs, ys;
    float box[4];
    float minDistance;
};

// What one call left behind. The vectors are longer than count, and entries from count on should
// still hold their fill values. After a plain voronoi run both site vectors are untouched.
struct Result {
    int32_t count;
    std::vector<float> x1, y1, x2, y2;
    std::vector<int32_t> site1, site2;
};

constexpr float CANARY = -777.25f;

// Runs one of the two functions on buffers filled alike, so two Results of the same input can be
// compared over their full length, tails included.
Result runEdges(const Input &in, bool withSites) {
    const auto n = int32_t(in.xs.size());
    // Three entries beyond the macro's bound, so that a small overrun lands in filled memory and
    // shows up as a changed value.
    const size_t room = size_t(VORONOI_GRAPH_MAX_SEGMENTS(n)) + 3;
    // Only x1 and site1 are filled here. The empty vectors get their size from the copies below,
    // which must come before any data() pointer is handed out.
    Result r{0, std::vector<float>(room, CANARY), {}, {}, {}, std::vector<int32_t>(room, -99), {}};
    r.y1 = r.x2 = r.y2 = r.x1;
    r.site2 = r.site1;
    if (withSites)
        r.count = voronoi_edges(n, in.box[0], in.box[1], in.box[2], in.box[3], in.minDistance,
                                in.xs.data(), in.ys.data(), r.x1.data(), r.y1.data(),
                                r.x2.data(), r.y2.data(), r.site1.data(), r.site2.data());
    else
        r.count = voronoi(n, in.box[0], in.box[1], in.box[2], in.box[3], in.minDistance,
                          in.xs.data(), in.ys.data(), r.x1.data(), r.y1.data(), r.x2.data(),
                          r.y2.data());
    return r;
}

// Compares bits, not values: 0 and -0 differ, while NaNs of the same bits match. The size check
// comes first, so memcmp stays inside both vectors.
bool sameBits(const std::vector<float> &a, const std::vector<float> &b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Five hand-made inputs, then twelve random ones. The bisector test knows the NaN input by its
// index, 3, so a new input belongs after it or that number must change.
std::vector<Input> inputs() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the third input (1,1) is sites 0, 1 and 3, and (0,4) is sites 2 and 4, once with x = 0
    // and once with x = -0.
    std::vector<Input> all = {
        {{0, 4, 2}, {0, 0, 3}, {-10, 10, -10, 10}, 0},
        {{0, 2}, {0, 0}, {-10, 10, -10, 10}, 0},
        {{1, 1, 0, 1, -0.0f, 5}, {1, 1, 4, 1, 4, 0}, {-10, 10, -10, 10}, 0},
        {{0, nan, 4, 2, 7}, {0, 1, 0, nan, 3}, {-10, 10, -10, 10}, 0},
        {{0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0}, {-10, 10, -10, 10}, 0},
    };
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        // Seeds 3, 6, 9 and 12 set a minimum distance. The sites below span -100 to 100, so some
        // fall outside this box on the left, right and lower sides.
        Input in{{}, {}, {-90, 60, -50, 110}, seed % 3 == 0 ? 4.0f : 0.0f};
        const int32_t n = 3 + int32_t(rng() % 400u);
        for (int32_t i = 0; i < n; ++i) {
            // Every fifth site lands on a small lattice: repeats, collinear runs.
            const bool lattice = rng() % 5u == 0;
            // Lattice sites take one of 64 positions, 0 to 70 in steps of 10. The cast comes
            // before the subtraction because the draw is unsigned: 5 - 10000 would wrap round to a
            // huge number.
            in.xs.push_back(lattice ? float(rng() % 8u) * 10 : float(int32_t(rng() % 20001u) - 10000) * 0.01f);
            in.ys.push_back(lattice ? float(rng() % 8u) * 10 : float(int32_t(rng() % 20001u) - 10000) * 0.01f);
        }
        all.push_back(in);
    }
    return all;
}

TEST(GraphEdges, SameSegmentsAsVoronoiAndNothingPastTheCount) {
    int index = 0;
    for (const Input &in : inputs()) {
        const Result plain = runEdges(in, false);
        const Result graph = runEdges(in, true);
        // Fatal, as the tail check below starts at this count.
        ASSERT_EQ(plain.count, graph.count) << "input " << index;
        // Full vectors are compared, so a coordinate that only one of the functions writes past
        // the count is caught too.
        EXPECT_TRUE(sameBits(plain.x1, graph.x1) && sameBits(plain.y1, graph.y1) &&
                    sameBits(plain.x2, graph.x2) && sameBits(plain.y2, graph.y2))
            << "input " << index;
        // The plain run yields no sites to compare with, so the tail is checked against the fill
        // value itself.
        for (size_t j = size_t(graph.count); j < graph.site1.size(); ++j)
            EXPECT_TRUE(graph.site1[j] == -99 && graph.site2[j] == -99) << "input " << index;
        ++index;
    }
}

TEST(GraphEdges, EachSegmentLiesOnTheBisectorOfItsSitesLowerFirst) {
    int index = 0;
    for (const Input &in : inputs()) {
        const Result r = runEdges(in, true);
        const auto n = int32_t(in.xs.size());
        for (int32_t j = 0; j < r.count; ++j) {
            const int32_t a = r.site1[size_t(j)], b = r.site2[size_t(j)];
            if (a < 0 || b < 0) {
                // Only NaN input may leave a segment without a site.
                EXPECT_EQ(index, 3);
                continue;
            }
            // Fatal, because both numbers index the input next.
            ASSERT_LT(a, n);
            ASSERT_LT(b, n);
            const float ax = in.xs[size_t(a)], ay = in.ys[size_t(a)];
            const float bx = in.xs[size_t(b)], by = in.ys[size_t(b)];
            // One NaN coordinate makes the sum NaN, and the checks below mean nothing for it. The
            // finite inputs here are far too small for the sum to overflow.
            if (!std::isfinite(ax + ay + bx + by)) continue;
            EXPECT_TRUE(ay < by || (ay == by && ax <= bx)) << "input " << index << " segment " << j;
            // Named by first copies: no earlier site has the same coordinates.
            for (int32_t k = 0; k < a; ++k)
                EXPECT_FALSE(in.xs[size_t(k)] == ax && in.ys[size_t(k)] == ay);
            // A pair exactly at the minimum distance may have a segment; a nearer one may not. The
            // differences are taken in double to avoid float rounding.
            EXPECT_FALSE(in.minDistance > std::hypot(double(bx) - ax, double(by) - ay));
            const double ends[2][2] = {{r.x1[size_t(j)], r.y1[size_t(j)]},
                                       {r.x2[size_t(j)], r.y2[size_t(j)]}};
            for (const auto &e : ends) {
                const double da = std::hypot(e[0] - ax, e[1] - ay);
                const double db = std::hypot(e[0] - bx, e[1] - by);
                // The ends are floats, so equality is only approximate. The allowance is 1e-4
                // close to a site and grows with distance: 0.01 at da = 99.
                EXPECT_NEAR(da, db, 1e-4 * (1 + da)) << "input " << index << " segment " << j;
            }
        }
        ++index;
    }
}

// Pins the order of the segments as well as of each pair. Site 0 is (2,3), 1 is (4,0) and 2 is
// (0,0), so the pairs read 2|1, 1|0 and 2|0.
TEST(GraphEdges, ThreeSitesInTheirOutputOrder) {
    // Newest first: (0,0)|(4,0), then (4,0)|(2,3), then (0,0)|(2,3).
    const Result r = runEdges({{2, 4, 0}, {3, 0, 0}, {-10, 10, -10, 10}, 0}, true);
    ASSERT_EQ(r.count, 3);
    EXPECT_EQ(std::vector<int32_t>(r.site1.begin(), r.site1.begin() + 3),
              (std::vector<int32_t>{2, 1, 2}));
    EXPECT_EQ(std::vector<int32_t>(r.site2.begin(), r.site2.begin() + 3),
              (std::vector<int32_t>{1, 0, 0}));
}

// Inputs on which the sweep's own naming broke the documented order: its
// circle events order two sites by y alone, so subnormal sites of equal y
// came out either way round; and with a NaN site the sort is no order, so
// pairs came out upper site first and later copies of a repeated site
// entered the sweep and were named.
Input subnormalRows(std::mt19937 &rng) {
    Input in{{}, {}, {-1, 1, -1, 1}, 0};
    const int32_t n = 3 + int32_t(rng() % 30u);
    for (int32_t i = 0; i < n; ++i) {
        // Bit patterns below 0x800000 are zero or subnormal floats. y takes one of four values, so
        // from five sites on at least two share a row.
        const uint32_t xBits = rng() % 0x600000u, yBits = rng() % 4u * 0x100000u;
        float x, y;
        // Copies the bits as they are; converting the integer would give an ordinary whole number
        // instead.
        std::memcpy(&x, &xBits, sizeof x);
        std::memcpy(&y, &yBits, sizeof y);
        in.xs.push_back(rng() % 2u == 0 ? x : -x);
        in.ys.push_back(y);
    }
    return in;
}

Input rowsWithNanAndRepeats(std::mt19937 &rng) {
    Input in{{}, {}, {-1000, 1000, -1000, 1000}, 0};
    const int32_t n = 3 + int32_t(rng() % 30u);
    for (int32_t i = 0; i < n; ++i) {
        // About a quarter of the sites fall on the origin, which supplies the repeats.
        const bool origin = rng() % 4u == 0;
        in.xs.push_back(origin ? 0.0f : float(int32_t(rng() % 2001u) - 1000) * 0.7752f);
        // Nine rows from -775.2 to 775.2, the same span as x and well inside the box.
        in.ys.push_back(origin ? 0.0f : float(int32_t(rng() % 9u) - 4) * 193.8f);
    }
    // Set after the loop, so each input has exactly one NaN. It may replace the x of an origin
    // site.
    in.xs[rng() % uint32_t(n)] = std::numeric_limits<float>::quiet_NaN();
    return in;
}

TEST(GraphEdges, LowerFirstAndFirstCopiesOnSubnormalAndNanInput) {
    struct Family {
        const char *name;
        Input (*make)(std::mt19937 &);
    };
    for (const Family &family : {Family{"subnormal rows", subnormalRows},
                                 Family{"rows with a NaN and repeats", rowsWithNanAndRepeats}}) {
        // A fresh generator per seed, so the family and seed in a failure message are enough to
        // rebuild the input.
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            std::mt19937 rng(seed);
            const Input in = family.make(rng);
            const Result plain = runEdges(in, false);
            const Result r = runEdges(in, true);
            ASSERT_EQ(plain.count, r.count) << family.name << ", seed " << seed;
            ASSERT_TRUE(sameBits(plain.x1, r.x1) && sameBits(plain.y1, r.y1) &&
                        sameBits(plain.x2, r.x2) && sameBits(plain.y2, r.y2))
                << family.name << ", seed " << seed;
            for (int32_t j = 0; j < r.count; ++j) {
                const int32_t a = r.site1[size_t(j)], b = r.site2[size_t(j)];
                if (a < 0 || b < 0) continue;
                const float ax = in.xs[size_t(a)], ay = in.ys[size_t(a)];
                const float bx = in.xs[size_t(b)], by = in.ys[size_t(b)];
                // Runs before the NaN skip, since a pair with one NaN site can still name a later
                // copy as its other site. A NaN equals nothing, so it never counts as a repeat.
                for (const int32_t site : {a, b})
                    for (int32_t k = 0; k < site; ++k)
                        EXPECT_FALSE(in.xs[size_t(k)] == in.xs[size_t(site)] &&
                                     in.ys[size_t(k)] == in.ys[size_t(site)])
                            << family.name << ", seed " << seed << ": site " << site
                            << " repeats site " << k;
                if (std::isnan(ax + ay + bx + by)) continue;
                EXPECT_TRUE(ay < by || (ay == by && ax <= bx))
                    << family.name << ", seed " << seed << ", segment " << j << ": (" << ax
                    << ", " << ay << ") named before (" << bx << ", " << by << ")";
            }
        }
    }
}

}  // namespace
