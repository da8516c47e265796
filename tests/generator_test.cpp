// Run set-up: bounds, table sizes, the site order and the clip rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "diagram_generator.h"

namespace vor {
namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Fills the generator's site array by hand and sorts it, as generate does,
// without running a sweep that would consume the array.
void loadSites(DiagramGenerator &g, const std::vector<Site> &input) {
    g.siteCount = static_cast<int32_t>(input.size());
    g.sites = static_cast<Site *>(g.memory.allocate(input.size() * sizeof(Site)));
    std::memcpy(g.sites, input.data(), input.size() * sizeof(Site));
    ASSERT_TRUE(g.sortSites());
    g.nextSiteIndex = 0;
}

TEST(Generator, SqrtSiteCountTable) {
    const struct {
        int32_t sites;
        int32_t expected;
    } cases[] = {{0, 2}, {1, 2}, {4, 2}, {5, 3}, {11, 3}, {12, 4},
                 {20, 4}, {21, 5}, {31, 5}, {95, 9}, {96, 10}};
    for (const auto &c : cases) {
        std::vector<float> xs, ys;
        for (int32_t i = 0; i < c.sites; ++i) {
            xs.push_back(static_cast<float>(i % 7));
            ys.push_back(static_cast<float>(i / 7));
        }
        DiagramGenerator g;
        ASSERT_TRUE(g.generate(xs.data(), ys.data(), c.sites, -1, 10, -1, 20, 0));
        EXPECT_EQ(g.sqrtSiteCount, c.expected) << c.sites << " sites";
    }
}

TEST(Generator, BoundsOfTheSites) {
    const float xs[] = {3, -2, 7};
    const float ys[] = {1, 5, -4};
    DiagramGenerator g;
    ASSERT_TRUE(g.generate(xs, ys, 3, -10, 10, -10, 10, 0));
    EXPECT_EQ(g.xMin, -2);
    EXPECT_EQ(g.xMax, 7);
    EXPECT_EQ(g.yMin, -4);
    EXPECT_EQ(g.yMax, 5);
    EXPECT_EQ(g.deltaX, 9);
    EXPECT_EQ(g.deltaY, 9);
}

TEST(Generator, OneSiteGivesPointBoundsAndNoSegment) {
    const float x = 2.5f, y = -1;
    DiagramGenerator g;
    ASSERT_TRUE(g.generate(&x, &y, 1, -10, 10, -10, 10, 0));
    EXPECT_EQ(g.xMin, 2.5f);
    EXPECT_EQ(g.xMax, 2.5f);
    EXPECT_EQ(g.yMin, -1);
    EXPECT_EQ(g.yMax, -1);
    EXPECT_EQ(g.deltaX, 0);
    EXPECT_EQ(g.deltaY, 0);
    EXPECT_EQ(g.outputBlock, nullptr);
}

TEST(Generator, NanSiteTakesTheBoundsUnderTheComparisonRule) {
    // x < NaN holds, so every later site replaces the NaN minimum.
    const float xs[] = {1, NaN, 4};
    const float ys[] = {0, 1, 2};
    DiagramGenerator g;
    ASSERT_TRUE(g.generate(xs, ys, 3, -10, 10, -10, 10, 0));
    EXPECT_EQ(g.xMin, 4);
    EXPECT_EQ(g.xMax, 1);
}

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

TEST(Generator, NextSiteHandsOutTheSortedSitesThenNull) {
    DiagramGenerator g;
    loadSites(g, {{1, 2, 0}, {0, 2, 0}, {5, 1, 0}});
    const float expected[][2] = {{5, 1}, {0, 2}, {1, 2}};
    for (const auto &e : expected) {
        const Site *s = g.nextSite();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->x, e[0]);
        EXPECT_EQ(s->y, e[1]);
    }
    EXPECT_EQ(g.nextSite(), nullptr);
    EXPECT_EQ(g.nextSite(), nullptr);
    EXPECT_EQ(g.nextSiteIndex, 3);
}

TEST(Generator, SortIsStableAndSortsLargeArrays) {
    // Many copies of +0 and -0 on one row: equal under compareSites, so they
    // must keep their input order; the rest must come out in order.
    std::vector<Site> input;
    uint32_t state = 12345;
    for (int i = 0; i < 1000; ++i) {
        state = state * 1664525u + 1013904223u;
        const float y = static_cast<float>(state >> 24);
        input.push_back({(i % 2) ? -0.0f : 0.0f, y, i});
    }
    DiagramGenerator g;
    loadSites(g, input);
    for (int i = 1; i < 1000; ++i) {
        const Site &p = g.sites[i - 1], &q = g.sites[i];
        ASSERT_LE(p.y, q.y);
        if (p.y == q.y) {
            ASSERT_LT(p.refCount, q.refCount) << "equal records swapped at " << i;
        }
    }
}

TEST(Generator, SortOfNanSitesEndsInsideTheArrayAndKeepsEveryRecord) {
    std::vector<Site> input;
    for (int i = 0; i < 300; ++i) {
        const float v = (i % 3 == 0) ? NaN : static_cast<float>((i * 37) % 101);
        input.push_back({(i % 5 == 0) ? NaN : v, v, i});
    }
    DiagramGenerator g;
    loadSites(g, input);
    std::vector<int> seen(300, 0);
    for (int i = 0; i < 300; ++i) ++seen[static_cast<size_t>(g.sites[i].refCount)];
    for (int i = 0; i < 300; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], 1) << i;
}

TEST(Generator, ClipRectangleIsOrdered) {
    const float xs[] = {0, 2};
    const float ys[] = {0, 0};
    const struct {
        float x1, x2, y1, y2;
        float minX, maxX, minY, maxY;
    } cases[] = {
        {10, -10, 5, 5, -10, 10, 5, 5},
        {-10, 10, 7, -3, -10, 10, -3, 7},
        {NaN, -10, 3, NaN, NaN, -10, 3, NaN},  // pairs with a NaN stay as given
    };
    for (const auto &c : cases) {
        DiagramGenerator g;
        ASSERT_TRUE(g.generate(xs, ys, 2, c.x1, c.x2, c.y1, c.y2, 0));
        EXPECT_EQ(bits(g.borderMinX), bits(c.minX));
        EXPECT_EQ(bits(g.borderMaxX), bits(c.maxX));
        EXPECT_EQ(bits(g.borderMinY), bits(c.minY));
        EXPECT_EQ(bits(g.borderMaxY), bits(c.maxY));
    }
}

TEST(Generator, NegativeCountFailsWithoutReadingAndZeroCountSucceeds) {
    DiagramGenerator g;
    EXPECT_FALSE(g.generate(nullptr, nullptr, -1, -1, 1, -1, 1, 0));
    EXPECT_FALSE(g.generate(nullptr, nullptr, std::numeric_limits<int32_t>::min(), -1, 1, -1,
                            1, 0));
    EXPECT_EQ(g.outputBlock, nullptr);
    EXPECT_TRUE(g.generate(nullptr, nullptr, 0, -1, 1, -1, 1, 0));
    EXPECT_EQ(g.outputBlock, nullptr);
    EXPECT_EQ(g.sqrtSiteCount, 2);
}

TEST(Generator, FailedSiteArrayReturnsFalse) {
    const float xs[] = {0, 1, 2};
    const float ys[] = {0, 1, 0};
    DiagramGenerator g;
    g.memory.failAllocationNumber(1);
    EXPECT_FALSE(g.generate(xs, ys, 3, -10, 10, -10, 10, 0));
    EXPECT_EQ(g.sites, nullptr);
    EXPECT_EQ(g.outputBlock, nullptr);
}

TEST(Generator, MinSiteDistanceIsZeroUntilTheFirstRun) {
    DiagramGenerator g;
    EXPECT_EQ(g.minSiteDistance, 0);
    const float xs[] = {0, 2};
    const float ys[] = {0, 0};
    ASSERT_TRUE(g.generate(xs, ys, 2, -10, 10, -10, 10, -2.5f));
    EXPECT_EQ(g.minSiteDistance, -2.5f);
}

}  // namespace
}  // namespace vor
