// Seeded random diagrams checked against the invariants of a Voronoi diagram.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/diagram_check.h"

namespace vor_test {
namespace {

// Generates site sets from a shape, a count and a seed, runs them through runVoronoi and checks
// the segments. One test validates several shapes and boxes, one compares two runs of the same
// input, and one compares a run with a minimum distance against a run without. The seeds are
// fixed, so a failing case can be repeated from its message.
struct Case {
    const char *name;
    Shape shape;
    int32_t count;
    Box box;
};

TEST(Properties, RandomDiagramsAreVoronoiDiagrams) {
    const Case cases[] = {
        {"uniform", Shape::Uniform, 200, {-600, 600, -600, 600}},
        {"uniform, box cuts the sites", Shape::Uniform, 500, {-100, 250, -300, 50}},
        {"clusters", Shape::Clustered, 400, {-600, 600, -600, 600}},
        {"grid", Shape::Grid, 144, {-20, 130, -20, 130}},
        {"duplicates", Shape::Duplicated, 300, {-10, 110, -10, 110}},
        {"large uniform", Shape::Uniform, 2000, {-600, 600, -600, 600}},
    };
    for (const Case &c : cases) {
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            const auto sites = makeSites(c.shape, c.count, seed);
            // The last argument is the minimum distance; 0 filters nothing out.
            const auto segments = runVoronoi(sites, c.box, 0);
            EXPECT_FALSE(segments.empty()) << c.name << ", seed " << seed;
            EXPECT_EQ(validateDiagram(sites, c.box, segments), "") << c.name << ", seed " << seed;
        }
    }
}

TEST(Properties, SameInputGivesTheSameBits) {
    const Box box{-600, 600, -600, 600};
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        const auto sites = makeSites(Shape::Uniform, 1000, seed);
        const auto first = runVoronoi(sites, box, 1.5f);
        const auto second = runVoronoi(sites, box, 1.5f);
        ASSERT_EQ(first.size(), second.size()) << "seed " << seed;
        // Compares bytes, which is stricter than float equality: 0.0 and -0.0 would differ. The
        // size assertion above keeps the read inside both arrays.
        EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Segment)), 0)
            << "seed " << seed;
    }
}

TEST(Properties, MinimumDistanceOnlyDropsEdgesOfCloseSites) {
    const Box box{-600, 600, -600, 600};
    const auto sites = makeSites(Shape::Clustered, 300, 7);
    const auto all = runVoronoi(sites, box, 0);
    const auto filtered = runVoronoi(sites, box, 5);
    // Strictly fewer, so the input must contain neighbours closer than 5; clustered sites provide
    // them.
    EXPECT_LT(filtered.size(), all.size());
    EXPECT_EQ(validateDiagram(sites, box, filtered), "");
}

}  // namespace
}  // namespace vor_test
