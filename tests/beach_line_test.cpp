// The beach line's search, its hash of x strips, the recycling of half-edges
// that leave the line, and the search tree that takes over long walks.
#include <gtest/gtest.h>

#include <random>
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

// A line long enough for the walks to overdraw their budget: the site
// events of sites on one vertical line nest their half-edges, and every
// search starts at the left sentinel.
class TreeTest : public ::testing::Test {
protected:
    static constexpr int SITES = 6000;
    void SetUp() override {
        for (int i = 0; i < SITES; ++i) column.push_back(Site{0, float(i), 0});
        g.sqrtSiteCount = 77;
        g.xMin = 0;
        g.deltaX = 0;
        g.sitesModerate = true;
        g.poolInit(g.sitePool, sizeof(Site));
        g.poolInit(g.bisectorPool, sizeof(Bisector));
        g.bottomSite = &column[0];
        ASSERT_TRUE(g.beachInit());
        for (int i = 1; i < SITES; ++i) {
            Site *site = &column[size_t(i)];
            HalfEdge *lb = g.beachLeftBound(site);
            Bisector *bisector = g.bisectSites(g.rightRegion(lb), site);
            HalfEdge *a = g.halfEdgeCreate(bisector, SIDE_LEFT);
            g.beachInsertAfter(lb, a);
            g.beachInsertAfter(a, g.halfEdgeCreate(bisector, SIDE_RIGHT));
        }
    }
    // The half-edge left of p, by a walk from the left end along the line.
    HalfEdge *walkFromLeft(const Site *p) const {
        HalfEdge *he = g.leftEnd->right;
        while (he != g.rightEnd && g.isRightOf(he, p)) he = he->right;
        return he->left;
    }
    // In-order the tree is the line; every parent outranks its children.
    void expectTreeIsTheLine() const {
        std::vector<const HalfEdge *> inOrder;
        std::vector<const HalfEdge *> stack;
        const HalfEdge *he = g.treeRoot;
        ASSERT_TRUE(he == nullptr || he->treeParent == nullptr);
        while (he != nullptr || !stack.empty()) {
            while (he != nullptr) {
                stack.push_back(he);
                for (const HalfEdge *child : he->treeChild) {
                    if (child == nullptr) continue;
                    ASSERT_EQ(child->treeParent, he);
                    ASSERT_GE(he->treePriority, child->treePriority);
                }
                he = he->treeChild[0];
            }
            he = stack.back();
            stack.pop_back();
            inOrder.push_back(he);
            he = he->treeChild[1];
        }
        size_t i = 0;
        for (const HalfEdge *l = g.leftEnd->right; l != g.rightEnd; l = l->right, ++i) {
            ASSERT_LT(i, inOrder.size());
            ASSERT_EQ(inOrder[i], l) << "position " << i;
        }
        EXPECT_EQ(i, inOrder.size());
    }
    std::vector<Site> column;
    DiagramGenerator g;
};

TEST_F(TreeTest, LongWalksBuildTheTreeAndItFindsWhatTheWalkFinds) {
    ASSERT_TRUE(g.treeActive);
    expectTreeIsTheLine();
    std::mt19937 rng(11);
    // Points at or above the sweep line, which has reached the last site.
    std::uniform_real_distribution<float> x(-50, 50), y(SITES - 1, SITES + 10);
    for (int i = 0; i < 2000; ++i) {
        const Site p{x(rng), y(rng), 0};
        ASSERT_EQ(g.treeLeftBound(&p), walkFromLeft(&p)) << "p = (" << p.x << ", " << p.y << ")";
    }
}

TEST_F(TreeTest, InsertionsAndDeletionsKeepTheTreeTheLine) {
    ASSERT_TRUE(g.treeActive);
    std::mt19937 rng(5);
    std::vector<HalfEdge *> line;
    for (HalfEdge *he = g.leftEnd->right; he != g.rightEnd; he = he->right) line.push_back(he);
    // Delete a random third of the line, then insert new half-edges at
    // random places, as circle events do.
    for (int i = 0; i < 1000; ++i) {
        const size_t at = rng() % line.size();
        g.beachDelete(line[at]);
        line.erase(line.begin() + std::ptrdiff_t(at));
    }
    expectTreeIsTheLine();
    Bisector *any = line.front()->bisector;
    for (int i = 0; i < 1000; ++i) {
        const size_t at = rng() % (line.size() + 1);
        HalfEdge *lb = at == 0 ? g.leftEnd : line[at - 1];
        HalfEdge *he = g.halfEdgeCreate(any, SIDE_LEFT);
        g.beachInsertAfter(lb, he);
        line.insert(line.begin() + std::ptrdiff_t(at), he);
    }
    expectTreeIsTheLine();
    while (!line.empty()) {
        g.beachDelete(line.back());
        line.pop_back();
    }
    EXPECT_EQ(g.treeRoot, nullptr);
    EXPECT_EQ(g.leftEnd->right, g.rightEnd);
}

}  // namespace
}  // namespace vor
