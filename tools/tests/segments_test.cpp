/*
 * Runs small site sets through runDiagram and checks the edges, then tests the removal of
 * duplicate edges. An edge counts as the same in both directions, and one whose ends coincide is
 * dropped. The seeded test compares dedupeIndices with a slow search that applies this rule
 * directly.
 */
#include <gtest/gtest.h>

#include <random>

#include "run_diagram.h"

namespace vcli {
namespace {

// Exact and direction-sensitive, so a caller that accepts a reversed edge must swap the ends
// itself; -0.0 equals 0.0 here.
bool sameSegment(const Segment &a, const Segment &b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

TEST(RunDiagram, FewSitesNeedNoRoom) {
    const Box box{-10, 10, -10, 10};
    EXPECT_TRUE(runDiagram(Sites{}, box, 0).empty());
    EXPECT_TRUE(runDiagram(Sites{{1}, {1}}, box, 0).empty());
}

TEST(RunDiagram, TwoSitesGiveTheirBisectorTwice) {
    // Sites lists x values first: these are (0, 0) and (2, 0), whose bisector is x = 1.
    const auto segments = runDiagram(Sites{{0, 2}, {0, 0}}, Box{-10, 10, -10, 10}, 0);
    ASSERT_EQ(segments.size(), 2u);
    for (const Segment &s : segments) EXPECT_TRUE(sameSegment(s, {1, -10, 1, 10}));
    EXPECT_EQ(dedupeSegments(segments).size(), 1u);
}

TEST(Dedupe, DropsZeroLengthAndRepeatsInEitherDirection) {
    // Entries 0, 2, 3 and 4 are one edge and 5 and 7 another; 1 and 6 have no length, so entries 0
    // and 5 survive.
    const std::vector<Segment> in{
        {0, 0, 1, 1},  {2, 2, 2, 2},     {1, 1, 0, 0}, {0, 0, 1, 1},
        {-0.0f, 0, 1, 1}, {0, 0, 1, 2}, {5, 5, 5, 5}, {0, 0, 1, 2},
    };
    const auto out = dedupeSegments(in);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(sameSegment(out[0], {0, 0, 1, 1}));
    EXPECT_TRUE(sameSegment(out[1], {0, 0, 1, 2}));
}

TEST(Dedupe, KeepsTheFirstOfEachEdgeInOrder) {
    // Many repeats among few distinct ends, against the plain definition.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        std::vector<Segment> in;
        for (int i = 0; i < 300; ++i) {
            // Coordinates are -1.5, -0.5, 0.5 or 1.5, which gives 16 points and at most 120
            // undirected edges for 300 segments.
            const auto v = [&] { return static_cast<float>(rng() % 4) - 1.5f; };
            in.push_back({v(), v(), v(), v()});
        }
        std::vector<std::size_t> expected;
        for (std::size_t j = 0; j < in.size(); ++j) {
            const Segment &s = in[j];
            bool seen = s.x1 == s.x2 && s.y1 == s.y2;
            for (std::size_t i : expected) {
                const Segment &t = in[i];
                seen = seen || sameSegment(s, t) || sameSegment(s, {t.x2, t.y2, t.x1, t.y1});
            }
            if (!seen) expected.push_back(j);
        }
        EXPECT_EQ(dedupeIndices(in), expected) << "seed " << seed;
    }
}

}  // namespace
}  // namespace vcli
