// Non-finite, extreme and degenerate input through the exported function.
// Whatever comes in, the call stays within its count bound and writes
// nothing past it (runVoronoi checks both), gives the same bits when
// repeated, and, where the library's rules fix the result, gives that.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <limits>
#include <vector>

#include "support/diagram_check.h"

namespace vor_test {
namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();
const float DENORM = std::numeric_limits<float>::denorm_min();
const Box WIDE{-10, 10, -10, 10};

enum class Expect {
    Anything,            // only the bound, the guards and repeatability
    NoSegment,           // every pair of sites coincides, or every edge is filtered
    LineOfBisectors,     // distinct sites on one axis-parallel line: 2(n - 1) full-box edges
    SameAsZeroDistance,  // a minimum distance that filters nothing
};

struct Case {
    const char *name;
    std::vector<Point> sites;
    Box box;
    float minDistance;
    Expect expect;
};

std::vector<Point> repeated(Point p, int n) {
    return std::vector<Point>(static_cast<size_t>(n), p);
}

std::vector<Point> onLine(int n, bool vertical, float start, float step) {
    std::vector<Point> sites;
    for (int i = 0; i < n; ++i) {
        const float along = start + step * static_cast<float>(i);
        sites.push_back(vertical ? Point{2.0f, along} : Point{along, 2.0f});
    }
    return sites;
}

std::vector<Point> withSpecials(std::vector<Point> sites, float special) {
    for (size_t i = 0; i < sites.size(); i += 3) sites[i].x = special;
    for (size_t i = 1; i < sites.size(); i += 4) sites[i].y = special;
    return sites;
}

std::vector<Point> withX(std::vector<Point> sites, float x) {
    for (Point &p : sites) p.x = x;
    return sites;
}

const std::vector<Point> SCATTER{{0, 0}, {4, 0}, {2, 3}, {-3, 5}, {6, 6}, {1, -4}, {-5, -2},
                                 {7, -3}, {3, 8}, {-6, 7}, {5, 2}, {-1, 1}};

bool sameBits(const std::vector<Segment> &a, const std::vector<Segment> &b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Segment)) == 0);
}

// Distinct sites on one vertical (or horizontal) line: every bisector is
// parallel to the other axis, none ends, and each is emitted once per
// half-edge across the whole box.
void expectLineOfBisectors(const Case &c, const std::vector<Segment> &segments) {
    const bool vertical = c.sites[0].x == c.sites[1].x;
    std::vector<float> along;
    for (const Point &p : c.sites) along.push_back(vertical ? p.y : p.x);
    std::sort(along.begin(), along.end());
    std::vector<float> expected;
    for (size_t i = 0; i + 1 < along.size(); ++i) {
        const float mid = (along[i] + along[i + 1]) / 2;
        expected.insert(expected.end(), {mid, mid});
    }
    ASSERT_EQ(segments.size(), expected.size());
    std::vector<float> found;
    for (const Segment &s : segments) {
        const float a1 = vertical ? s.y1 : s.x1, a2 = vertical ? s.y2 : s.x2;
        const float b1 = vertical ? s.x1 : s.y1, b2 = vertical ? s.x2 : s.y2;
        const float lo = vertical ? c.box.minX : c.box.minY;
        const float hi = vertical ? c.box.maxX : c.box.maxY;
        EXPECT_EQ(a1, a2);
        EXPECT_EQ(std::min(b1, b2), lo);
        EXPECT_EQ(std::max(b1, b2), hi);
        found.push_back(a1);
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

TEST(HostileInput, TableOfNonFiniteExtremeAndDegenerateInputs) {
    const Case cases[] = {
        // Coincident sites never make an edge, +0 and -0 included.
        {"two equal sites", {{1, 2}, {1, 2}}, WIDE, 0, Expect::NoSegment},
        {"+0 and -0", {{0.0f, 0.0f}, {-0.0f, -0.0f}}, WIDE, 0, Expect::NoSegment},
        {"one site 500 times", repeated({3, -4}, 500), WIDE, 0, Expect::NoSegment},
        {"one huge site 50 times", repeated({FLT_MAX, -FLT_MAX}, 50), WIDE, 0, Expect::NoSegment},
        {"one denormal site 50 times", repeated({DENORM, -DENORM}, 50), WIDE, 0,
         Expect::NoSegment},
        // Collinear sites: parallel bisectors, no circle event.
        {"vertical line", onLine(40, true, -9.5f, 0.5f), WIDE, 0, Expect::LineOfBisectors},
        {"horizontal line", onLine(40, false, -9.5f, 0.5f), WIDE, 0, Expect::LineOfBisectors},
        {"long vertical line", onLine(2000, true, -1000, 1), {-5, 5, -2000, 2000}, 0,
         Expect::LineOfBisectors},
        {"vertical line, huge box", onLine(30, true, -15, 1),
         {-FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX}, 0, Expect::LineOfBisectors},
        {"vertical line of huge values", onLine(20, true, -1e37f, 1e36f), WIDE, 0,
         Expect::Anything},
        {"horizontal line of denormals", onLine(20, false, 0, DENORM), WIDE, 0, Expect::Anything},
        // Non-finite and extreme coordinates.
        {"NaN sites", withSpecials(SCATTER, NaN), WIDE, 0, Expect::Anything},
        {"infinite sites", withSpecials(SCATTER, INF), WIDE, 0, Expect::Anything},
        {"-infinite sites", withSpecials(SCATTER, -INF), WIDE, 0, Expect::Anything},
        {"FLT_MAX sites", withSpecials(SCATTER, FLT_MAX), WIDE, 0, Expect::Anything},
        {"denormal sites", withSpecials(SCATTER, DENORM), WIDE, 0, Expect::Anything},
        {"every site NaN", repeated({NaN, NaN}, 30), WIDE, 0, Expect::Anything},
        {"NaN x, distinct y", withX(onLine(30, true, 0, 1), NaN), WIDE, 0, Expect::Anything},
        {"sites at the float range", {{FLT_MAX, FLT_MAX}, {-FLT_MAX, FLT_MAX}, {0, -FLT_MAX},
                                      {FLT_MAX, 0}, {1, 1}}, WIDE, 0, Expect::Anything},
        {"sites one ulp apart", {{1, 1}, {1 + FLT_EPSILON, 1}, {1, 1 + FLT_EPSILON},
                                 {1 + FLT_EPSILON, 1 + FLT_EPSILON}}, WIDE, 0, Expect::Anything},
        // Boxes with non-finite, equal or reversed ends.
        {"NaN box ends", SCATTER, {NaN, 10, -10, NaN}, 0, Expect::Anything},
        {"all box ends NaN", SCATTER, {NaN, NaN, NaN, NaN}, 0, Expect::Anything},
        {"infinite box", SCATTER, {-INF, INF, -INF, INF}, 0, Expect::Anything},
        {"box at the float range", SCATTER, {-FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX}, 0,
         Expect::Anything},
        {"point box", SCATTER, {1, 1, 1, 1}, 0, Expect::Anything},
        {"reversed box", SCATTER, {10, -10, 10, -10}, 0, Expect::Anything},
        // Minimum distances: the edge is dropped only if minDistance > the
        // sites' distance, which fails for a NaN and for anything negative.
        {"negative minimum distance", SCATTER, WIDE, -5, Expect::SameAsZeroDistance},
        {"-infinite minimum distance", SCATTER, WIDE, -INF, Expect::SameAsZeroDistance},
        {"NaN minimum distance", SCATTER, WIDE, NaN, Expect::SameAsZeroDistance},
        {"infinite minimum distance", SCATTER, WIDE, INF, Expect::NoSegment},
        {"FLT_MAX minimum distance", SCATTER, WIDE, FLT_MAX, Expect::NoSegment},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto segments = runVoronoi(c.sites, c.box, c.minDistance);
        EXPECT_TRUE(sameBits(runVoronoi(c.sites, c.box, c.minDistance), segments));
        switch (c.expect) {
        case Expect::Anything:
            break;
        case Expect::NoSegment:
            EXPECT_TRUE(segments.empty()) << segments.size() << " segments";
            break;
        case Expect::LineOfBisectors:
            expectLineOfBisectors(c, segments);
            break;
        case Expect::SameAsZeroDistance:
            EXPECT_FALSE(segments.empty());
            EXPECT_TRUE(sameBits(runVoronoi(c.sites, c.box, 0), segments));
            break;
        }
    }
}

}  // namespace
}  // namespace vor_test
