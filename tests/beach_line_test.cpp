// The beach line's search, its hash of x strips, the recycling of half-edges
// that leave the line.
#include <gtest/gtest.h>

#include <vector>

#include "diagram_generator.h"

namespace vor {
namespace {

class BeachTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.sqrtSiteCount = 3;  // 6 slots
        g.xMin = 0;
        g.deltaX = 6;
        g.poolInit(g.sitePool, sizeof(Site));
        g.poolInit(g.bisectorPool, sizeof(Bisector));
        g.bottomSite = &bottom;
        ASSERT_TRUE(g.beachInit());
    }
    // The line after the site event of (3, 2): leftEnd, h1, h2, rightEnd.
    void insertSiteAt3_2() {
        e = g.bisectSites(&bottom, &s);
        h1 = g.halfEdgeCreate(e, SIDE_LEFT);
        g.beachInsertAfter(g.leftEnd, h1);
        h2 = g.halfEdgeCreate(e, SIDE_RIGHT);
        g.beachInsertAfter(h1, h2);
    }
    HalfEdge *slot(int32_t b) const { return g.beachHash[b].halfEdge; }
    Site bottom{0, 0, 0};
    Site s{3, 2, 0};
    DiagramGenerator g;
    Bisector *e = nullptr;
    HalfEdge *h1 = nullptr;
    HalfEdge *h2 = nullptr;
};

TEST_F(BeachTest, EmptyLineAnswersLeftEndAndRemembersInteriorStrips) {
    EXPECT_EQ(g.beachHashSize, 6);
    Site interior{2.5f, 1, 0}, atMin{0, 1, 0}, atMax{6, 1, 0};
    EXPECT_EQ(g.beachLeftBound(&interior), g.leftEnd);
    EXPECT_EQ(slot(2), g.leftEnd);
    EXPECT_EQ(g.beachLeftBound(&atMin), g.leftEnd);
    EXPECT_EQ(g.beachLeftBound(&atMax), g.leftEnd);
    // End slots hold the sentinels for the whole sweep and are never written.
    EXPECT_EQ(slot(0), g.leftEnd);
    EXPECT_EQ(slot(5), g.rightEnd);
    for (int32_t b : {1, 3, 4}) EXPECT_EQ(slot(b), nullptr);
    EXPECT_EQ(g.leftRegion(g.leftEnd), &bottom);
    EXPECT_EQ(g.rightRegion(g.rightEnd), &bottom);
}

TEST_F(BeachTest, SharedXUsesBucketZeroAndWritesNoSlot) {
    g.deltaX = 0;  // every bucket value is 0 / 0
    Site p{0, 1, 0};
    EXPECT_EQ(g.beachLeftBound(&p), g.leftEnd);
    for (int32_t i = 1; i < 5; ++i) EXPECT_EQ(slot(i), nullptr);
}

TEST_F(BeachTest, HalfEdgeOffTheLineIsRecycledAtOnceAndItsSlotReadsEmpty) {
    insertSiteAt3_2();
    // Just above the new site its arc is narrow: (4.5, 2.01) lies on the
    // bottom site's arc right of h2, in strip 4.
    Site probe{4.5f, 2.01f, 0};
    EXPECT_EQ(g.beachLeftBound(&probe), h2);
    EXPECT_EQ(slot(4), h2);

    g.beachDelete(h2);
    EXPECT_EQ(h1->right, g.rightEnd);
    EXPECT_EQ(g.rightEnd->left, h1);
    // The node is the next one handed out, while slot 4 still names it: the
    // slot's stamp tells the new half-edge from the old one.
    HalfEdge *reused = g.halfEdgeCreate(e, SIDE_LEFT);
    EXPECT_EQ(reused, h2);
    EXPECT_EQ(g.beachHashGet(4), nullptr);
    EXPECT_EQ(slot(4), nullptr);
    EXPECT_EQ(g.beachLeftBound(&probe), h1);
    EXPECT_EQ(slot(4), h1);
}

TEST_F(BeachTest, ProbeLooksAtTheLowerOfTwoEqualDistancesFirst) {
    insertSiteAt3_2();
    Site probe{4.5f, 2.01f, 0};
    g.beachLeftBound(&probe);  // slot 4 := h2
    g.beachDelete(h2);
    // Slot 2 is empty; slot 1 holds a live half-edge, slot 3 a stale one.
    // Had the probe looked at slot 3 first, it would have cleared it.
    g.beachHash[1] = HashSlot{h1, h1->stamp};
    g.beachHash[3] = g.beachHash[4];
    Site p{2.5f, 5, 0};
    EXPECT_EQ(g.beachLeftBound(&p), h1);
    EXPECT_EQ(slot(2), h1);
    EXPECT_EQ(slot(3), h2);
}

}  // namespace
}  // namespace vor
