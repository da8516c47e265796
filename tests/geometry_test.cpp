// Bisectors, the candidate-vertex test, the right-of test, distances and
// site references.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "diagram_generator.h"
#include "predicates.h"

namespace vor {
namespace {

class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.sqrtSiteCount = 4;
        g.memory.setChunkNodes(4);
        g.memory.poolInit(g.sitePool, sizeof(Site));
        g.memory.poolInit(g.bisectorPool, sizeof(Bisector));
    }
    // Half-edges off any beach line, as the sweep hands them to the tests.
    HalfEdge *halfEdge(Bisector *e, int8_t side) {
        HalfEdge &h = halfEdges.emplace_back();
        h.bisector = e;
        h.side = side;
        h.heapIndex = -1;
        h.live = true;
        return &h;
    }
    std::deque<HalfEdge> halfEdges;
    DiagramGenerator g;
};

TEST_F(GeometryTest, BisectorCoefficients) {
    const struct {
        Site s1, s2;
        float a, b, c;
    } cases[] = {
        {{0, 0, 0}, {2, 1, 0}, 1, 0.5f, 1.25f}, {{0, 0, 0}, {1, 2, 0}, 0.5f, 1, 1.25f},
        {{0, 0, 0}, {1, 1, 0}, 1, 1, 1},        {{0, 0, 0}, {1, -1, 0}, -1, 1, -1},
        {{0, 0, 0}, {0, 2, 0}, 0, 1, 1},        {{0, 0, 0}, {2, 0, 0}, 1, 0, 1},
    };
    for (auto c : cases) {
        Bisector *e = g.bisectSites(&c.s1, &c.s2);
        EXPECT_EQ(e->a, c.a);
        EXPECT_EQ(e->b, c.b);
        EXPECT_EQ(e->c, c.c);
        EXPECT_EQ(e->region[0], &c.s1);
        EXPECT_EQ(e->region[1], &c.s2);
        EXPECT_EQ(e->endpoint[SIDE_LEFT], nullptr);
        EXPECT_EQ(e->endpoint[SIDE_RIGHT], nullptr);
        EXPECT_EQ(c.s1.refCount, 1);
        EXPECT_EQ(c.s2.refCount, 1);
    }
}

TEST_F(GeometryTest, CoincidentSitesGiveANanBisectorAndStillGainReferences) {
    Site s1{3, 3, 0}, s2{3, 3, 0};
    Bisector *e = g.bisectSites(&s1, &s2);
    EXPECT_EQ(e->b, 1);
    EXPECT_TRUE(std::isnan(e->a));
    EXPECT_TRUE(std::isnan(e->c));
    EXPECT_EQ(s1.refCount, 1);
    EXPECT_EQ(s2.refCount, 1);
}

TEST_F(GeometryTest, IntersectionOfNeighbouringHalfEdges) {
    Site p{0, 0, 0}, q{2, 0, 0}, r{1, 2, 0};
    Bisector *pq = g.bisectSites(&p, &q);
    Bisector *qr = g.bisectSites(&q, &r);
    HalfEdge *he2 = halfEdge(qr, SIDE_LEFT);

    Site *v = g.intersectHalfEdges(halfEdge(pq, SIDE_LEFT), he2);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->x, 1);
    EXPECT_EQ(v->y, 0.75f);
    EXPECT_EQ(v->refCount, 0);
    // Q is lower than R, so he1 decides, and 1 < 2 puts the point left of Q.
    EXPECT_EQ(g.intersectHalfEdges(halfEdge(pq, SIDE_RIGHT), he2), nullptr);
}

TEST_F(GeometryTest, NoIntersectionForSentinelsSameUpperSiteOrParallelLines) {
    Site p{0, 0, 0}, q{2, 0, 0}, r{4, 0, 0}, top{1, 5, 0};
    Bisector *pq = g.bisectSites(&p, &q);
    Bisector *qr = g.bisectSites(&q, &r);
    Bisector *pTop = g.bisectSites(&p, &top);
    Bisector *qTop = g.bisectSites(&q, &top);
    EXPECT_EQ(g.intersectHalfEdges(halfEdge(nullptr, SIDE_LEFT), halfEdge(pq, SIDE_LEFT)), nullptr);
    EXPECT_EQ(g.intersectHalfEdges(halfEdge(pq, SIDE_LEFT), halfEdge(pq, SIDE_RIGHT)), nullptr);
    EXPECT_EQ(g.intersectHalfEdges(halfEdge(pTop, SIDE_LEFT), halfEdge(qTop, SIDE_LEFT)), nullptr);
    EXPECT_EQ(g.intersectHalfEdges(halfEdge(pq, SIDE_LEFT), halfEdge(qr, SIDE_LEFT)), nullptr);
}

TEST_F(GeometryTest, RightOfTheArcBoundary) {
    Site o{0, 0, 0}, wide{2, 1, 0}, tall{1, 2, 0};
    Bisector *aForm = g.bisectSites(&o, &wide);
    Bisector *bForm = g.bisectSites(&o, &tall);
    const struct {
        Bisector *e;
        int8_t side;
        Site p;
        bool right;
    } cases[] = {
        {aForm, SIDE_LEFT, {3, 0, 0}, true},    {aForm, SIDE_LEFT, {1, 5, 0}, true},
        {aForm, SIDE_LEFT, {-1, 5, 0}, false},  {aForm, SIDE_LEFT, {0.5f, 3, 0}, false},
        {aForm, SIDE_RIGHT, {1, 5, 0}, false},  {bForm, SIDE_LEFT, {0, 3, 0}, true},
        {bForm, SIDE_LEFT, {2, 3, 0}, true},    {bForm, SIDE_LEFT, {-2, 3, 0}, false},
    };
    for (const auto &c : cases) {
        HalfEdge *he = halfEdge(c.e, c.side);
        EXPECT_EQ(isRightOf(he, &c.p), c.right)
            << "p = (" << c.p.x << ", " << c.p.y << "), side " << int(c.side);
    }
}

TEST_F(GeometryTest, DistanceAndReferenceCounting) {
    Site a{0, 0, 0}, b{3, 4, 0};
    EXPECT_EQ(g.siteDistance(&a, &b), 5);

    Site shared{1, 1, 0};
    g.addRef(&shared);
    g.addRef(&shared);
    g.releaseRef(&shared);
    EXPECT_EQ(shared.refCount, 1);
    EXPECT_EQ(g.sitePool.freeHead, nullptr);
    g.releaseRef(&shared);
    EXPECT_EQ(g.memory.poolTake(g.sitePool), &shared);
}

}  // namespace
}  // namespace vor
