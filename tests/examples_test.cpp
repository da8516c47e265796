// Small diagrams whose every segment is known, through the exported function.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/diagram_check.h"

namespace vor_test {
namespace {

// Runs small sets of sites through runVoronoi and compares the segments it returns with
// coordinates worked out by hand. The list is read newest first, so index 0 holds the edge that
// was emitted last. Where a check of coordinates alone is not enough, validateDiagram looks at the
// whole result and answers with an empty string when it finds no problem.
const Box WIDE{-10, 10, -10, 10};

// Endpoints are compared in order, so a segment with its two ends swapped fails. The default
// tolerance of 0 makes EXPECT_NEAR demand equal values.
void expectSegment(const Segment &s, Segment expected, float tolerance = 0) {
    EXPECT_NEAR(s.x1, expected.x1, tolerance);
    EXPECT_NEAR(s.y1, expected.y1, tolerance);
    EXPECT_NEAR(s.x2, expected.x2, tolerance);
    EXPECT_NEAR(s.y2, expected.y2, tolerance);
}

TEST(Examples, TwoSitesGiveTheirBisectorTwice) {
    const std::vector<Point> sites{{0, 0}, {2, 0}};
    // The second box has its x limits swapped and the third its y limits; both must still give y1
    // = -10 and y2 = 10.
    const Box boxes[] = {WIDE, {10, -10, -10, 10}, {-10, 10, 10, -10}};
    for (const Box &box : boxes) {
        const auto segments = runVoronoi(sites, box, 0);
        ASSERT_EQ(segments.size(), 2u);
        for (const Segment &s : segments) expectSegment(s, {1, -10, 1, 10});
    }
    // The sites are 2 apart, less than the minimum distance of 3, so their edge is dropped.
    EXPECT_TRUE(runVoronoi(sites, WIDE, 3).empty());
}

TEST(Examples, ThreeSitesComeOutNewestFirst) {
    const auto segments = runVoronoi({{0, 0}, {4, 0}, {2, 3}}, WIDE, 0);
    ASSERT_EQ(segments.size(), 3u);
    // The centre (2, vy) is equally far from (0,0) and (2,3): 4 + vy² = (3 - vy)², hence vy = 5/6.
    const float vy = 5.0f / 6.0f;
    const float eps = 1e-5f;
    expectSegment(segments[0], {2, -10, 2, vy}, eps);                      // (0,0)-(4,0)
    expectSegment(segments[1], {2, vy, 10, -0.5f + 20.0f / 3.0f}, eps);    // (4,0)-(2,3)
    expectSegment(segments[2], {-10, 13.0f / 6.0f + 20.0f / 3.0f, 2, vy}, eps);  // (0,0)-(2,3)
}

TEST(Examples, UnitSquareHasADegenerateEdgeAtItsCentre) {
    const auto segments = runVoronoi({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, WIDE, 0);
    ASSERT_EQ(segments.size(), 5u);
    // The diagonal bisector is completed first, with both ends at the centre.
    expectSegment(segments[4], {0.5f, 0.5f, 0.5f, 0.5f});
    const std::string problems = validateDiagram({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, WIDE, segments);
    EXPECT_EQ(problems, "");
}

TEST(Examples, CollinearSitesNestTheirBisectors) {
    for (bool horizontal : {true, false}) {
        const int n = 6;
        std::vector<Point> sites;
        for (int i = 0; i < n; ++i)
            sites.push_back(horizontal ? Point{float(i), 0} : Point{0, float(i)});
        const auto segments = runVoronoi(sites, WIDE, 0);
        ASSERT_EQ(segments.size(), size_t(2 * (n - 1)));
        // Emitted b1..b5, b5..b1; read back newest first.
        for (int j = 0; j < 2 * (n - 1); ++j) {
            // With n = 6, j = 0..4 gives k = 1..5 and j = 5..9 gives k = 5..1. Bisector k lies
            // halfway between sites k - 1 and k, so j = 5 expects the line at 4.5.
            const int k = j < n - 1 ? j + 1 : 2 * (n - 1) - j;
            const float at = float(k) - 0.5f;
            SCOPED_TRACE(j);
            if (horizontal)
                expectSegment(segments[size_t(j)], {at, -10, at, 10});
            else
                expectSegment(segments[size_t(j)], {-10, at, 10, at});
        }
    }
}

TEST(Examples, CoincidentSitesGiveNoSegment) {
    EXPECT_TRUE(runVoronoi({{3, 3}, {3, 3}}, WIDE, 0).empty());
    EXPECT_TRUE(runVoronoi(std::vector<Point>(50, Point{-1, 2}), WIDE, 0).empty());
    // A duplicate adds no edge of its own.
    const auto once = runVoronoi({{0, 0}, {2, 0}}, WIDE, 0);
    const auto twice = runVoronoi({{0, 0}, {2, 0}, {2, 0}}, WIDE, 0);
    EXPECT_EQ(validateDiagram({{0, 0}, {2, 0}, {2, 0}}, WIDE, twice), "");
    for (const Segment &s : twice) expectSegment(s, once[0]);
}

}  // namespace
}  // namespace vor_test

namespace vor_test {
namespace {

// A repeated site once made a NaN circle event that held back every later
// event, so edges ran across the whole box.
TEST(Regression, RepeatedSiteDoesNotHoldBackLaterEvents) {
    const std::vector<Point> distinct{{0, 0}, {4, 0}, {2, 3}, {1, 6}};
    const std::vector<Point> repeated{{0, 0}, {4, 0}, {2, 3}, {2, 3}, {1, 6}, {0, 0}};
    const auto expected = runVoronoi(distinct, WIDE, 0);
    const auto segments = runVoronoi(repeated, WIDE, 0);
    EXPECT_EQ(validateDiagram(repeated, WIDE, segments), "");
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(segments.size(), expected.size());
    for (size_t i = 0; i < segments.size(); ++i) expectSegment(segments[i], expected[i]);
}

}  // namespace
}  // namespace vor_test
