// Run set-up: bounds, the site order, the clip box and the distance filter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "diagram_generator.h"
#include "site_sort.h"
#include "support/generator_segments.h"

namespace vor {
namespace {

// Exercises what happens around the sweep: the tests call DiagramGenerator::generate and then read
// siteBounds or the segment list, or call compareSites and sortSites directly. NaN and signed zero
// appear as inputs because the results depend on how comparisons treat them, and several checks
// therefore compare bits instead of values. The failure tests look at both the return value and
// the segment list, which must be empty. Some tests reuse one generator for several runs, so state
// left by an earlier run would show up in a later one.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Comparing bit patterns tells -0 from +0 and lets a NaN equal itself, neither of which == does.
uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The records in the order the sweep meets them.
std::vector<Site> sorted(std::vector<Site> sites) {
    // The argument is a copy that sortSites reorders in place, so the caller's vector keeps its
    // input order for comparison.
    RunMemory memory;
    EXPECT_TRUE(sortSites(sites.data(), int32_t(sites.size()), memory));
    EXPECT_FALSE(memory.failed());
    return sites;
}

TEST(Generator, BoundsOfTheSites) {
    // x < NaN holds, so every site after a NaN replaces the NaN minimum.
    const struct {
        const char *name;
        std::vector<float> xs, ys;
        float xMin, xMax, yMin, yMax;
    } cases[] = {
        {"three sites", {3, -2, 7}, {1, 5, -4}, -2, 7, -4, 5},
        {"one site is a point", {2.5f}, {-1}, 2.5f, 2.5f, -1, -1},
        {"a NaN takes the bounds under the comparison rule", {1, NaN, 4}, {0, 1, 2}, 4, 1, 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DiagramGenerator g;
        ASSERT_TRUE(g.generate(c.xs.data(), c.ys.data(), int32_t(c.xs.size()), -10, 10, -10, 10,
                               0));
        const SiteBounds got = g.siteBounds();
        EXPECT_EQ(bits(got.xMin), bits(c.xMin));
        EXPECT_EQ(bits(got.xMax), bits(c.xMax));
        EXPECT_EQ(bits(got.yMin), bits(c.yMin));
        EXPECT_EQ(bits(got.yMax), bits(c.yMax));
        // In the NaN case the minimum ends at 4 and the maximum at 1, so the expected deltaX is 1
        // - 4 = -3: the range may be negative.
        EXPECT_EQ(bits(got.deltaX), bits(c.xMax - c.xMin));
        EXPECT_EQ(bits(got.deltaY), bits(c.yMax - c.yMin));
        if (c.xs.size() == 1) {
            EXPECT_TRUE(segmentsOf(g).empty());
        }
    }
}

// y decides before x, and zeros of either sign are equal. With a NaN in the deciding coordinate
// the answer is -1 whichever way round the sites are given, so compareSites is no consistent
// ordering for such sites, and a sort using it must not rely on one.
TEST(Generator, CompareSitesOrdersByYThenX) {
    const struct {
        Site a, b;
        int32_t expected;
    } cases[] = {
        {{0, 0, 0}, {0, 1, 0}, -1},   {{0, 1, 0}, {0, 0, 0}, 1},
        {{0, 1, 0}, {2, 1, 0}, -1},   {{2, 1, 0}, {0, 1, 0}, 1},
        {{3, 3, 0}, {3, 3, 0}, 0},    {{0.0f, 0, 0}, {-0.0f, -0.0f, 0}, 0},
        {{0, NaN, 0}, {0, 1, 0}, -1}, {{0, 1, 0}, {0, NaN, 0}, -1},
        {{NaN, 1, 0}, {0, 1, 0}, -1}, {{0, 1, 0}, {NaN, 1, 0}, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(compareSites(&c.a, &c.b), c.expected)
            << "(" << c.a.x << "," << c.a.y << ") vs (" << c.b.x << "," << c.b.y << ")";
}

TEST(Generator, SortPutsSitesInSweepOrder) {
    const std::vector<Site> s = sorted({{1, 2, 0}, {0, 2, 0}, {5, 1, 0}});
    const float expected[][2] = {{5, 1}, {0, 2}, {1, 2}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s[i].x, expected[i][0]) << i;
        EXPECT_EQ(s[i].y, expected[i][1]) << i;
    }
}

TEST(Generator, SortIsStableAndSortsLargeArrays) {
    // Many copies of +0 and -0 on one row: equal under compareSites, so they
    // must keep their input order; the rest must come out in order.
    std::vector<Site> input;
    uint32_t state = 12345;
    // The top 8 bits give y from 0 to 255, so 1000 sites must share rows. The unsigned state wraps
    // around by definition, which makes the input the same on each platform. Signs of the zero x
    // alternate, so a sort that told -0 from +0 would move records within a row.
    for (int i = 0; i < 1000; ++i) {
        state = state * 1664525u + 1013904223u;
        const float y = static_cast<float>(state >> 24);
        input.push_back({(i % 2) ? -0.0f : 0.0f, y, i});
    }
    const std::vector<Site> s = sorted(input);
    for (size_t i = 1; i < 1000; ++i) {
        const Site &p = s[i - 1], &q = s[i];
        ASSERT_LE(p.y, q.y);
        if (p.y == q.y) {
            // inputIndex rises with input order, so within a row it must rise strictly; a record
            // that appeared twice would fail here too.
            ASSERT_LT(p.inputIndex, q.inputIndex) << "equal records swapped at " << i;
        }
    }
}

TEST(Generator, SortOfNanSitesEndsInsideTheArrayAndKeepsEveryRecord) {
    std::vector<Site> input;
    for (int i = 0; i < 300; ++i) {
        // Multiples of 3 get NaN in both coordinates, and other multiples of 5 in x alone: site 3
        // is (NaN, NaN), site 5 is (NaN, 84), site 1 is (37, 37).
        const float v = (i % 3 == 0) ? NaN : static_cast<float>((i * 37) % 101);
        input.push_back({(i % 5 == 0) ? NaN : v, v, i});
    }
    const std::vector<Site> s = sorted(input);
    // No particular order is expected of NaN sites, so the test counts records instead: a lost one
    // leaves a 0 and a duplicated one a 2.
    std::vector<int> seen(300, 0);
    for (const Site &site : s) ++seen[static_cast<size_t>(site.inputIndex)];
    for (int i = 0; i < 300; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], 1) << i;
}

TEST(Generator, ClipBoxInEitherOrderGivesTheSameSegments) {
    const float xs[] = {0, 2, 1, -1.5f, 3};
    const float ys[] = {0, 0, 2, 1, -2};
    const float lowX = -4, highX = 5, lowY = -3, highY = 6;
    DiagramGenerator ordered;
    ASSERT_TRUE(ordered.generate(xs, ys, 5, lowX, highX, lowY, highY, 0));
    const std::vector<Segment> expected = segmentsOf(ordered);
    // An empty list would make the comparisons below pass without testing anything.
    ASSERT_FALSE(expected.empty());
    for (const Segment &s : expected)
        for (const float x : {s.x1, s.x2}) ASSERT_TRUE(x >= lowX && x <= highX) << x;
    const struct {
        float x1, x2, y1, y2;
    } boxes[] = {{highX, lowX, lowY, highY}, {lowX, highX, highY, lowY}, {highX, lowX, highY, lowY}};
    for (const auto &b : boxes) {
        DiagramGenerator g;
        ASSERT_TRUE(g.generate(xs, ys, 5, b.x1, b.x2, b.y1, b.y2, 0));
        EXPECT_TRUE(sameBits(segmentsOf(g), expected))
            << "box x " << b.x1 << ".." << b.x2 << ", y " << b.y1 << ".." << b.y2;
    }
}

TEST(Generator, NegativeCountFailsWithoutReadingAndZeroCountSucceeds) {
    DiagramGenerator g;
    // The arrays are null, so the count has to be rejected before either is read. The smallest
    // int32_t is tried as well because it has no positive counterpart.
    EXPECT_FALSE(g.generate(nullptr, nullptr, -1, -1, 1, -1, 1, 0));
    EXPECT_FALSE(g.generate(nullptr, nullptr, std::numeric_limits<int32_t>::min(), -1, 1, -1,
                            1, 0));
    EXPECT_TRUE(segmentsOf(g).empty());
    EXPECT_TRUE(g.generate(nullptr, nullptr, 0, -1, 1, -1, 1, 0));
    EXPECT_TRUE(segmentsOf(g).empty());
}

TEST(Generator, FailedSiteArrayReturnsFalse) {
    const float xs[] = {0, 1, 2};
    const float ys[] = {0, 1, 0};
    DiagramGenerator g;
    // The failure is set before generate, on the memory that the generator itself will use, and
    // hits its first allocation.
    g.runMemory().failAllocationNumber(1);
    EXPECT_FALSE(g.generate(xs, ys, 3, -10, 10, -10, 10, 0));
    EXPECT_TRUE(segmentsOf(g).empty());
}

TEST(Generator, EachRunFiltersByItsOwnMinimumDistance) {
    // Two sites 2 apart: their edge is kept unless the minimum is larger
    // (a NaN minimum is larger than nothing). The runs share one generator,
    // so each must use its own minimum and start from an empty list.
    const float xs[] = {0, 2};
    const float ys[] = {0, 0};
    const struct {
        // The order matters: 0 follows 2.5 to show that a rejected edge comes back once the
        // minimum drops. A minimum of -2.5 must keep the edge, which a comparison of squares would
        // not do, since 6.25 is larger than 4. At exactly 2 the edge stays.
        float minDistance;
        bool kept;
    } cases[] = {{0, true}, {-2.5f, true}, {2, true}, {2.5f, false}, {0, true},
                 {100, false}, {NaN, true}};
    DiagramGenerator g;
    for (const auto &c : cases) {
        ASSERT_TRUE(g.generate(xs, ys, 2, -10, 10, -10, 10, c.minDistance));
        const std::vector<Segment> segments = segmentsOf(g);
        EXPECT_EQ(!segments.empty(), c.kept) << "minimum distance " << c.minDistance;
        // The lone pair's edge comes out once for each of its half-edges.
        for (const Segment &s : segments) EXPECT_EQ(s.x1, 1) << c.minDistance;
        // The count also shows that the list restarts: the second run must hold 2 segments, not 4.
        EXPECT_EQ(segments.size(), c.kept ? 2u : 0u) << c.minDistance;
    }
}

}  // namespace
}  // namespace vor
