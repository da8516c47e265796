// The beach line's search, its hash of x strips, the recycling of half-edges
// that leave the line.
#include <gtest/gtest.h>

#include <vector>

#include "beach_line.h"
#include "run_memory.h"
#include "support/bisector_records.h"

namespace vor {
namespace {

class BeachTest : public ::testing::Test {
protected:
    void SetUp() override {
        memory.setChunkNodes(3);
        startLine(6);
    }
    void TearDown() override { line.release(); }
    // An empty line over x in [0, deltaX], in 6 strips.
    void startLine(float deltaX) {
        line.release();
        ASSERT_TRUE(line.beachInit(
            memory, BeachSetup{nullptr, 0, 3, 0, deltaX, &bottom, SkipPolicy::WhenEarned}));
        leftEnd = line.leftSentinel();
        rightEnd = line.rightSentinel();
    }
    // The line after the site event of (3, 2): leftEnd, h1, h2, rightEnd.
    void insertSiteAt3_2() {
        e = bisectors.make(&bottom, &s);
        h1 = line.halfEdgeCreate(e, SIDE_LEFT);
        line.beachInsertAfter(leftEnd, h1);
        h2 = line.halfEdgeCreate(e, SIDE_RIGHT);
        line.beachInsertAfter(h1, h2);
    }
    HalfEdge *slot(int32_t b) const { return line.hashSlot(b); }
    Site bottom{0, 0, 0};
    Site s{3, 2, 0};
    RunMemory memory;
    BisectorRecords bisectors;
    BeachLine line;
    HalfEdge *leftEnd = nullptr;
    HalfEdge *rightEnd = nullptr;
    Bisector *e = nullptr;
    HalfEdge *h1 = nullptr;
    HalfEdge *h2 = nullptr;
};

TEST_F(BeachTest, EmptyLineAnswersLeftEndAndRemembersInteriorStrips) {
    EXPECT_EQ(line.hashSize(), 6);
    Site interior{2.5f, 1, 0}, atMin{0, 1, 0}, atMax{6, 1, 0};
    EXPECT_EQ(line.beachLeftBound(&interior), leftEnd);
    EXPECT_EQ(slot(2), leftEnd);
    EXPECT_EQ(line.beachLeftBound(&atMin), leftEnd);
    EXPECT_EQ(line.beachLeftBound(&atMax), leftEnd);
    // End slots hold the sentinels for the whole sweep and are never written.
    EXPECT_EQ(slot(0), leftEnd);
    EXPECT_EQ(slot(5), rightEnd);
    for (int32_t b : {1, 3, 4}) EXPECT_EQ(slot(b), nullptr);
    EXPECT_EQ(line.leftRegion(leftEnd), &bottom);
    EXPECT_EQ(line.rightRegion(rightEnd), &bottom);
}

TEST_F(BeachTest, SharedXUsesBucketZeroAndWritesNoSlot) {
    startLine(0);  // every bucket value is 0 / 0
    Site p{0, 1, 0};
    EXPECT_EQ(line.beachLeftBound(&p), leftEnd);
    for (int32_t i = 1; i < 5; ++i) EXPECT_EQ(slot(i), nullptr);
}

TEST_F(BeachTest, HalfEdgeOffTheLineIsRecycledAtOnceAndItsSlotReadsEmpty) {
    insertSiteAt3_2();
    // Just above the new site its arc is narrow: (4.5, 2.01) lies on the
    // bottom site's arc right of h2, in strip 4.
    Site probe{4.5f, 2.01f, 0};
    EXPECT_EQ(line.beachLeftBound(&probe), h2);
    EXPECT_EQ(slot(4), h2);

    line.beachDelete(h2);
    EXPECT_EQ(line.rightNeighbour(h1), rightEnd);
    EXPECT_EQ(line.leftNeighbour(rightEnd), h1);
    // The node is the next one handed out, while slot 4 still names it: the
    // slot's stamp tells the new half-edge from the old one.
    HalfEdge *reused = line.halfEdgeCreate(e, SIDE_LEFT);
    EXPECT_EQ(reused, h2);
    EXPECT_EQ(line.beachHashGet(4), nullptr);
    EXPECT_EQ(slot(4), nullptr);
    EXPECT_EQ(line.beachLeftBound(&probe), h1);
    EXPECT_EQ(slot(4), h1);
}

TEST_F(BeachTest, ProbeLooksAtTheLowerOfTwoEqualDistancesFirst) {
    insertSiteAt3_2();
    Site probe{4.5f, 2.01f, 0};
    line.beachLeftBound(&probe);  // slot 4 := h2
    line.beachDelete(h2);
    // Slot 2 is empty; slot 1 holds a live half-edge, slot 3 a stale one.
    // Had the probe looked at slot 3 first, it would have cleared it.
    line.rememberInSlot(1, h1);
    line.copySlot(4, 3);
    Site p{2.5f, 5, 0};
    EXPECT_EQ(line.beachLeftBound(&p), h1);
    EXPECT_EQ(slot(2), h1);
    EXPECT_EQ(slot(3), h2);
}

}  // namespace
}  // namespace vor
