// The skip tree's bookkeeping: after every change of the line, the treap
// holds the line in order, its priorities are heap-ordered, and every
// summary and size is what a refresh from its children would give. The
// refresh stops as soon as a summary comes out unchanged, so a level it
// wrongly leaves stale shows here even where no search would notice.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "beach_line.h"
#include "run_memory.h"
#include "support/bisector_records.h"

namespace vor {
namespace {

class BeachTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        memory.setChunkNodes(3);
        ASSERT_TRUE(line.beachInit(
            memory, BeachSetup{nullptr, 0, 3, 0, 16, &bottom, SkipPolicy::Always}));
        ASSERT_TRUE(line.treeKept());
    }
    void TearDown() override { line.release(); }

    void expectConsistent() {
        const char *fault = line.treeFault();
        ASSERT_EQ(fault, nullptr) << fault;
    }

    Site bottom{0, 0, 0};
    RunMemory memory;
    BisectorRecords bisectors;
    BeachLine line;
};

// Random site events and removals on a line of unrelated half-edges (both
// kinds, both sides, upper sites at random), at sweep heights from a small
// set, so that arcs get proven-order heights of every kind and equal
// summaries, where the refresh stops, are common.
TEST_F(BeachTreeTest, SummariesAndSizesHoldAfterEveryChange) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> coordinate(0, 16);
        std::vector<Site> sites(64);
        for (Site &s : sites) s = Site{coordinate(rng), coordinate(rng), 0};
        const double heights[] = {0, 8, 16, 100};
        std::vector<HalfEdge *> onLine;
        for (int step = 0; step < 600; ++step) {
            line.setHeight(heights[rng() % 4]);
            const uint32_t what = rng() % 8;
            if (what < 5 || onLine.size() < 2) {
                Site *a = &sites[rng() % sites.size()];
                Site *b = &sites[rng() % sites.size()];
                if (a->y == b->y) continue;
                if (a->y > b->y) std::swap(a, b);
                HalfEdge *he = line.halfEdgeCreate(bisectors.make(a, b), int8_t(rng() % 2));
                ASSERT_NE(he, nullptr);
                HalfEdge *after = onLine.empty() || rng() % 8 == 0
                                      ? line.leftSentinel()
                                      : onLine[rng() % onLine.size()];
                line.beachInsertAfter(after, he);
                onLine.push_back(he);
            } else {
                const size_t k = rng() % onLine.size();
                line.beachDelete(onLine[k]);
                onLine.erase(onLine.begin() + long(k));
            }
            ASSERT_NO_FATAL_FAILURE(expectConsistent()) << "step " << step;
        }
        while (!onLine.empty()) {
            line.beachDelete(onLine.back());
            onLine.pop_back();
            ASSERT_NO_FATAL_FAILURE(expectConsistent());
        }
    }
}

// A tree of one node takes the next half-edge on either side of it: left
// of it (after the left sentinel) it becomes the node's left child, right of
// it its right child, and a higher priority then rotates it to the root.
// Half-edges made in between change the stamps, so both orders of the two
// priorities come up.
TEST_F(BeachTreeTest, ATreeOfOneNodeTakesANeighbourOnEitherSide) {
    Site low{4, 2, 0}, high{6, 9, 1};
    for (const bool leftOfIt : {true, false}) {
        for (int spacer = 0; spacer < 8; ++spacer) {
            SCOPED_TRACE(::testing::Message() << (leftOfIt ? "left" : "right") << ", spacer "
                                              << spacer);
            for (int i = 0; i < spacer; ++i)
                ASSERT_NE(line.halfEdgeCreate(bisectors.make(&low, &high), 0), nullptr);
            HalfEdge *first = line.halfEdgeCreate(bisectors.make(&low, &high), 0);
            HalfEdge *second = line.halfEdgeCreate(bisectors.make(&low, &high), 1);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            line.beachInsertAfter(line.leftSentinel(), first);
            ASSERT_NO_FATAL_FAILURE(expectConsistent());
            line.beachInsertAfter(leftOfIt ? line.leftSentinel() : first, second);
            ASSERT_NO_FATAL_FAILURE(expectConsistent());
            HalfEdge *leftmost = leftOfIt ? second : first;
            HalfEdge *rightmost = leftOfIt ? first : second;
            EXPECT_EQ(line.rightNeighbour(line.leftSentinel()), leftmost);
            EXPECT_EQ(line.rightNeighbour(leftmost), rightmost);
            EXPECT_EQ(line.rightNeighbour(rightmost), line.rightSentinel());
            line.beachDelete(first);
            ASSERT_NO_FATAL_FAILURE(expectConsistent());
            line.beachDelete(second);
            ASSERT_NO_FATAL_FAILURE(expectConsistent());
        }
    }
}

}  // namespace
}  // namespace vor
