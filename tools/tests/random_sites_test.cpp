/*
 * Compares randomSites with itself for repeated seeds, with pinned floats, and with a grid whose
 * positions can be worked out by hand. Sites come back as parallel x and y vectors, so index i in
 * both names one site. The last test covers parseDistribution, which returns success and hands the
 * value back through its second argument.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "random_sites.h"

namespace vcli {
namespace {

TEST(RandomSites, SameSeedSameSitesInsideTheSquare) {
    for (Distribution d : {Distribution::Uniform, Distribution::Clusters, Distribution::Grid}) {
        const Sites a = randomSites(500, 42, d), b = randomSites(500, 42, d);
        ASSERT_EQ(a.x.size(), 500u);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        for (std::size_t i = 0; i < a.x.size(); ++i) {
            EXPECT_TRUE(a.x[i] >= 0 && a.x[i] <= 1000 && a.y[i] >= 0 && a.y[i] <= 1000)
                << "site " << i << " (" << a.x[i] << ", " << a.y[i] << ")";
        }
    }
    EXPECT_NE(randomSites(10, 1, Distribution::Uniform).x,
              randomSites(10, 2, Distribution::Uniform).x);
}

TEST(RandomSites, FixedSeedGivesFixedBits) {
    // Pins the generator: a change here changes every seeded example.
    const Sites u = randomSites(2, 1, Distribution::Uniform);
    // Hex float literals spell out the exact bits, so these comparisons need no tolerance.
    EXPECT_EQ(u.x, (std::vector<float>{0x1.1b47e2p+9f, 0x1.e5805ap+9f}));
    EXPECT_EQ(u.y, (std::vector<float>{0x1.74e41p+9f, 0x1.bc5bf6p+8f}));
    const Sites c = randomSites(40, 3, Distribution::Clusters);
    EXPECT_EQ(c.x[39], 0x1.e72ea4p+7f);
    EXPECT_EQ(c.y[39], 0x1.49240ap+9f);
}

TEST(RandomSites, GridFillsRowsOfDistinctCells) {
    // Four columns over a side of 1000 make cells 250 wide with centres from 125; site 4 starts
    // the second row, at x 125 and y 375.
    const Sites s = randomSites(10, 0, Distribution::Grid);  // 4 columns
    std::set<std::pair<float, float>> cells;
    for (std::size_t i = 0; i < s.x.size(); ++i) cells.insert({s.x[i], s.y[i]});
    EXPECT_EQ(cells.size(), 10u);
    EXPECT_EQ(s.x[0], 125);
    EXPECT_EQ(s.x[4], 125);
    EXPECT_EQ(s.y[4], 375);
}

TEST(RandomSites, ParsesDistributionNames) {
    Distribution d = Distribution::Uniform;
    EXPECT_TRUE(parseDistribution("grid", d));
    EXPECT_EQ(d, Distribution::Grid);
    // Names match by case, so this spelling is refused.
    EXPECT_FALSE(parseDistribution("Grid", d));
    EXPECT_TRUE(randomSites(0, 1, Distribution::Clusters).x.empty());
}

}  // namespace
}  // namespace vcli
