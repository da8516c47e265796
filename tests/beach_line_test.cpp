// The beach line's search, its hash of x strips and the lazy purge.
#include <gtest/gtest.h>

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
    EXPECT_EQ(g.beachHash[2], g.leftEnd);
    EXPECT_EQ(g.leftEnd->hashRefCount, 1);
    EXPECT_EQ(g.beachLeftBound(&atMin), g.leftEnd);
    EXPECT_EQ(g.beachLeftBound(&atMax), g.leftEnd);
    EXPECT_EQ(g.leftEnd->hashRefCount, 1);  // end slots are never written
    EXPECT_EQ(g.beachHash[0], g.leftEnd);
    EXPECT_EQ(g.beachHash[5], g.rightEnd);
    EXPECT_EQ(g.leftRegion(g.leftEnd), &bottom);
    EXPECT_EQ(g.rightRegion(g.rightEnd), &bottom);
}

TEST_F(BeachTest, SharedXUsesBucketZeroAndWritesNoSlot) {
    g.deltaX = 0;  // every bucket value is 0 / 0
    Site p{0, 1, 0};
    EXPECT_EQ(g.beachLeftBound(&p), g.leftEnd);
    for (int32_t i = 1; i < 5; ++i) EXPECT_EQ(g.beachHash[i], nullptr);
}

TEST_F(BeachTest, UnlinkedHalfEdgeIsPurgedByTheNextLookAndRecycledLast) {
    insertSiteAt3_2();

    // Just above the new site its arc is narrow: (4.5, 2.01) lies on the
    // bottom site's arc right of h2, in strip 4.
    Site probe{4.5f, 2.01f, 0};
    HalfEdge *found = g.beachLeftBound(&probe);
    EXPECT_EQ(found, h2);
    EXPECT_EQ(g.beachHash[4], h2);
    EXPECT_EQ(h2->hashRefCount, 1);

    g.beachDelete(h2);
    EXPECT_TRUE(h2->deleted);
    EXPECT_EQ(h1->right, g.rightEnd);
    // The slot still points at the unlinked half-edge until a search looks.
    EXPECT_EQ(g.beachHash[4], h2);
    EXPECT_EQ(g.beachLeftBound(&probe), h1);
    EXPECT_EQ(g.beachHash[4], h1);
    EXPECT_EQ(h2->hashRefCount, 0);
    EXPECT_EQ(g.halfEdgeCreate(e, SIDE_LEFT), h2);
}

TEST_F(BeachTest, ProbeLooksAtTheLowerOfTwoEqualDistancesFirst) {
    insertSiteAt3_2();
    g.beachDelete(h2);
    // Slot 2 is empty; slot 1 holds a live half-edge and slot 3 an unlinked
    // one. Had the probe looked at slot 3, it would have purged it.
    g.beachHash[1] = h1;
    ++h1->hashRefCount;
    g.beachHash[3] = h2;
    ++h2->hashRefCount;
    Site p{2.5f, 5, 0};
    EXPECT_EQ(g.beachLeftBound(&p), h1);
    EXPECT_EQ(g.beachHash[2], h1);
    EXPECT_EQ(g.beachHash[3], h2);
    EXPECT_EQ(h2->hashRefCount, 1);
}

}  // namespace
}  // namespace vor
