#include <gtest/gtest.h>

#include <cmath>

#include "default_box.h"

namespace vcli {
namespace {

void expectStrictlyInside(const Sites &s, Box b) {
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        EXPECT_LT(b.x1, s.x[i]);
        EXPECT_GT(b.x2, s.x[i]);
        EXPECT_LT(b.y1, s.y[i]);
        EXPECT_GT(b.y2, s.y[i]);
    }
}

TEST(DefaultBox, AddsTenPercentOfEachExtent) {
    const Sites s{{0, 10, 5}, {0, 20, 3}};
    const Box b = defaultBox(s);
    EXPECT_FLOAT_EQ(b.x1, -1);
    EXPECT_FLOAT_EQ(b.x2, 11);
    EXPECT_FLOAT_EQ(b.y1, -2);
    EXPECT_FLOAT_EQ(b.y2, 22);
}

TEST(DefaultBox, DegenerateSiteSetsStillGetAnArea) {
    const Sites cases[] = {
        {{3}, {4}},                      // one site
        {{0}, {0}},                      // one site at the origin
        {{2e6f, 2e6f}, {5, 5}},          // coincident sites, large coordinates
        {{0, 10, 20}, {7, 7, 7}},        // horizontal line
        {{1, 1}, {-5, 5}},               // vertical line
        {{16777216, 16777218}, {0, 0}},  // extent smaller than a float step of the margin
        {{3.4e38f, 3.4e38f}, {-3.4e38f, 3.4e38f}},  // near the end of the float range
    };
    for (const Sites &s : cases) {
        const Box b = defaultBox(s);
        EXPECT_LT(b.x1, b.x2);
        EXPECT_LT(b.y1, b.y2);
        EXPECT_TRUE(std::isfinite(b.x1) && std::isfinite(b.x2) && std::isfinite(b.y1) &&
                    std::isfinite(b.y2));
        expectStrictlyInside(s, b);
    }
    const Box line = defaultBox(cases[3]);
    EXPECT_FLOAT_EQ(line.y2 - line.y1, 4);  // the x axis' margin of 2 on each side
    const Box origin = defaultBox(cases[1]);
    EXPECT_FLOAT_EQ(origin.x2, 1);
}

TEST(DefaultBox, NoSitesGiveTheUnitBox) {
    const Box b = defaultBox(Sites{});
    EXPECT_EQ(b.x1, -1);
    EXPECT_EQ(b.y2, 1);
}

}  // namespace
}  // namespace vcli
