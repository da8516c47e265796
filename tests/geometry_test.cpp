// Bisector lines, the circle-vertex test, the right-of test, distances and
// site references.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "geometry.h"
#include "predicates.h"
#include "support/bisector_records.h"
#include "run_memory.h"
#include "sweep_records.h"

namespace vor {
namespace {

// Checks the arithmetic the sweep rests on, and the records that carry it. bisectorOf turns two
// sites into a line a·x + b·y = c; circleVertex intersects the lines of two half-edges and decides
// whether the meeting point counts; isRightOf places a point against the boundary between two
// arcs. Those tests build their bisectors and half-edges as local values, without a pool. The
// SweepRecords tests take records from pools and follow the reference counts that decide when a
// site or bisector may be reused.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Same bits, or both NaN (whose payload nothing relies on).
bool sameFloat(float got, float want) {
    if (std::isnan(want)) return std::isnan(got);
    // Bits are compared because == would accept 0 where the tables ask for -0.
    uint32_t g, w;
    std::memcpy(&g, &got, sizeof g);
    std::memcpy(&w, &want, sizeof w);
    return g == w;
}

// A bisector refers to its sites by pointer, so the sites passed in must outlive it.
Bisector bisector(Site &s1, Site &s2) { return bisectorRecord(&s1, &s2); }

// The braces zero the remaining fields. A null bisector makes the half-edge a sentinel, which
// circleVertex must accept.
HalfEdge halfEdge(Bisector *e, int8_t side) {
    HalfEdge h{};
    h.bisector = e;
    h.side = side;
    return h;
}

TEST(BisectorOf, LineCoefficients) {
    // The line is scaled so that the coefficient of the larger difference is 1. For (0,0) and
    // (2,1) the unscaled line is 2x + y = 2.5; dividing by 2 gives 1, 0.5, 1.25. Equal differences
    // divide by the y difference, so (1,-1) gives a = -1 and c = -1. Coincident sites take that
    // branch too, and 0/0 leaves a and c NaN.
    const struct {
        const char *name;
        Site s1, s2;
        float a, b, c;
    } cases[] = {
        {"wider than tall", {0, 0, 0}, {2, 1, 0}, 1, 0.5f, 1.25f},
        {"taller than wide", {0, 0, 0}, {1, 2, 0}, 0.5f, 1, 1.25f},
        {"equal differences take b = 1", {0, 0, 0}, {1, 1, 0}, 1, 1, 1},
        {"falling diagonal", {0, 0, 0}, {1, -1, 0}, -1, 1, -1},
        {"vertical neighbours", {0, 0, 0}, {0, 2, 0}, 0, 1, 1},
        {"horizontal neighbours", {0, 0, 0}, {2, 0, 0}, 1, 0, 1},
        {"leftward neighbour: b is -0", {0, 0, 0}, {-2, 0, 0}, 1, -0.0f, -1},
        // c is rounded to a float before its division; dividing the double
        // would give 0x1.27e5d4p+7.
        {"c rounded before and after its division", {298.75f, -120, 0}, {24.0625f, -147.625f, 0},
         1, 0x1.9bee1p-4f, 0x1.27e5d6p+7f},
        {"coincident sites: a NaN line", {3, 3, 0}, {3, 3, 0}, NaN, 1, NaN},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const BisectorLine line = bisectorOf(c.s1, c.s2);
        EXPECT_TRUE(sameFloat(line.a, c.a)) << line.a;
        EXPECT_TRUE(sameFloat(line.b, c.b)) << line.b;
        EXPECT_TRUE(sameFloat(line.c, c.c)) << line.c;
    }
}

TEST(CircleVertex, WhereNeighbouringHalfEdgesMeet) {
    Site p{0, 0, 0}, q{2, 0, 0}, r{1, 2, 0}, far{4, 0, 0}, top{1, 5, 0};
    Site low{0, 0, 0}, left{0, 2, 0}, mid{2, 0, 0}, right{4, 2, 0};
    Site same1{3, 3, 0}, same2{3, 3, 0};
    Bisector pq = bisector(p, q);        // x = 1, upper site q
    // The line is -x + 2y = 0.5, which at x = 1 gives y = 0.75.
    Bisector qr = bisector(q, r);        // upper site r, meets pq at (1, 0.75)
    Bisector qFar = bisector(q, far);    // x = 3, parallel to pq
    Bisector pTop = bisector(p, top);    // shares its upper site with qTop
    Bisector qTop = bisector(q, top);
    Bisector level1 = bisector(low, left);   // y = 1, upper site (0, 2)
    Bisector level2 = bisector(mid, right);  // x + y = 4, upper site (4, 2)
    Bisector nanLine = bisector(same1, same2);
    // Were q to decide instead, the left half-edge of pq would accept the NaN point, so the
    // expected false shows which site came first.
    Site nanHeight{3, NaN, 0};  // right of q: only the NaN height puts it first
    Bisector nanUpper = bisector(p, nanHeight);
    // Two lines through the origin, the second's region[1] right below it.
    Site c1{5, 0, 0}, c2{0, 5, 0}, c3{3, -4, 0}, c4{0, -5, 0};
    // All four sites are 5 away from the origin, so the lines are y = x and 3x + y = 0. The
    // deciding upper site c4 has x = 0, the same as the vertex, which tests the boundary of the
    // right-of comparison.
    Bisector throughOrigin = bisector(c1, c2);
    Bisector belowOrigin = bisector(c3, c4);
    Bisector nearly = pq;  // within the parallel window of pq, not parallel
    nearly.a = 1.0f;
    // Against pq, whose a is 1 and b is 0, the determinant is 1e-11: small but not zero.
    nearly.b = 1.0e-11f;
    // The copy still names q as its upper site; without this change the pair would already be
    // refused for sharing it, and the parallel test would not be what decides.
    nearly.region[1] = &r;
    // The half-edge whose region[1] is lower decides, with ties going to the smaller x. A vertex
    // at or right of that site is refused for a left half-edge, and one left of it for a right
    // half-edge. So pq and qr meet at x = 1, left of q at x = 2: side left accepts the vertex and
    // side right refuses it.
    const struct {
        const char *name;
        Bisector *e1;
        int8_t side1;
        Bisector *e2;
        int8_t side2;
        bool meet;
        float x, y;
    } cases[] = {
        {"lower upper site decides: traced", &pq, SIDE_LEFT, &qr, SIDE_LEFT, true, 1, 0.75f},
        {"lower upper site decides: other side", &pq, SIDE_RIGHT, &qr, SIDE_LEFT, false, 0, 0},
        {"the other half-edge's side does not count", &pq, SIDE_LEFT, &qr, SIDE_RIGHT, true, 1,
         0.75f},
        {"second half-edge decides: traced", &qr, SIDE_RIGHT, &pq, SIDE_LEFT, true, 1, 0.75f},
        {"second half-edge decides: other side", &qr, SIDE_LEFT, &pq, SIDE_RIGHT, false, 0, 0},
        {"equal heights: the left upper site decides", &level1, SIDE_LEFT, &level2, SIDE_LEFT,
         false, 0, 0},
        {"equal heights: traced", &level1, SIDE_RIGHT, &level2, SIDE_LEFT, true, 3, 1},
        {"a vertex level with the deciding upper site is right of it", &throughOrigin, SIDE_LEFT,
         &belowOrigin, SIDE_LEFT, false, 0, 0},
        {"level, traced", &throughOrigin, SIDE_LEFT, &belowOrigin, SIDE_RIGHT, true, -0.0f, -0.0f},
        {"left sentinel", nullptr, SIDE_LEFT, &pq, SIDE_LEFT, false, 0, 0},
        {"right sentinel", &pq, SIDE_LEFT, nullptr, SIDE_LEFT, false, 0, 0},
        {"one bisector's two halves", &pq, SIDE_LEFT, &pq, SIDE_RIGHT, false, 0, 0},
        {"same upper site", &pTop, SIDE_LEFT, &qTop, SIDE_LEFT, false, 0, 0},
        {"parallel lines", &pq, SIDE_LEFT, &qFar, SIDE_LEFT, false, 0, 0},
        {"within the parallel window", &pq, SIDE_LEFT, &nearly, SIDE_LEFT, false, 0, 0},
        // A NaN determinant is not inside the window: the NaN point is a
        // vertex where the deciding half-edge is a left one.
        {"NaN line, left half-edge decides", &nanLine, SIDE_LEFT, &pq, SIDE_LEFT, true, NaN, NaN},
        {"NaN line, right half-edge decides", &pq, SIDE_RIGHT, &nanLine, SIDE_LEFT, false, 0, 0},
        {"an upper site at a NaN height comes first", &nanUpper, SIDE_RIGHT, &pq, SIDE_LEFT, false,
         0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const HalfEdge he1 = halfEdge(c.e1, c.side1);
        const HalfEdge he2 = halfEdge(c.e2, c.side2);
        // No expected vertex has -7 as a coordinate, so the value shows whether a refused pair
        // left the outputs untouched.
        float x = -7, y = -7;
        ASSERT_EQ(circleVertex(&he1, &he2, x, y), c.meet);
        if (c.meet) {
            EXPECT_TRUE(sameFloat(x, c.x)) << x;
            EXPECT_TRUE(sameFloat(y, c.y)) << y;
        } else {
            EXPECT_EQ(x, -7);
            EXPECT_EQ(y, -7);
        }
    }
}

TEST(IsRightOf, RightOfTheArcBoundary) {
    Site o{0, 0, 0}, wide{2, 1, 0}, tall{1, 2, 0};
    Bisector aForm = bisector(o, wide);
    Bisector bForm = bisector(o, tall);
    // The boundary is where the two arcs cross once the sweep reaches p's height, not the bisector
    // line itself. For aForm and p = (-1, 5), -1 + 0.5·5 = 1.5 is beyond c = 1.25, yet the answer
    // is false: at x = -1 the arc of o stands at 2.4, above 1.875 for wide. At x = 1 wide is
    // higher, 2.875 against 2.4, so the left boundary has been passed.
    const struct {
        Bisector *e;
        int8_t side;
        Site p;
        bool right;
    } cases[] = {
        {&aForm, SIDE_LEFT, {3, 0, 0}, true},    {&aForm, SIDE_LEFT, {1, 5, 0}, true},
        {&aForm, SIDE_LEFT, {-1, 5, 0}, false},  {&aForm, SIDE_LEFT, {0.5f, 3, 0}, false},
        {&aForm, SIDE_RIGHT, {1, 5, 0}, false},  {&bForm, SIDE_LEFT, {0, 3, 0}, true},
        {&bForm, SIDE_LEFT, {2, 3, 0}, true},    {&bForm, SIDE_LEFT, {-2, 3, 0}, false},
    };
    for (const auto &c : cases) {
        const HalfEdge he = halfEdge(c.e, c.side);
        EXPECT_EQ(isRightOf(&he, &c.p), c.right)
            << "p = (" << c.p.x << ", " << c.p.y << "), side " << int(c.side);
    }
}

// The run's records: from its pools, with the references that return them.
class SweepRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        memory.setChunkNodes(2);
        records.startRun();
    }
    // Declared before records, which is constructed from it and has to be destroyed first.
    RunMemory memory;
    SweepRecords records{memory};
};

TEST_F(SweepRecordsTest, BisectorsTakeTheLineAndAReferenceToEachSite) {
    Site s1{0, 0, 0}, s2{2, 1, 0};
    Bisector *e = records.bisector(&s1, &s2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->a, 1);
    EXPECT_EQ(e->b, 0.5f);
    EXPECT_EQ(e->c, 1.25f);
    EXPECT_EQ(e->region[0], &s1);
    EXPECT_EQ(e->region[1], &s2);
    EXPECT_EQ(e->endpoint[SIDE_LEFT], nullptr);
    EXPECT_EQ(e->endpoint[SIDE_RIGHT], nullptr);
    EXPECT_EQ(s1.refCount, 1);
    EXPECT_EQ(s2.refCount, 1);
}

TEST_F(SweepRecordsTest, ACompletedBisectorLetsGoOfItsSitesAndItsRecordIsReused) {
    Site s1{0, 0, 0}, s2{2, 1, 0};
    // s1 counts 1 here, 2 once the bisector exists and 1 again after completed, so it stays out of
    // the pool while s2 falls to 0.
    records.addRef(&s1);  // another bisector still names s1
    Bisector *e = records.bisector(&s1, &s2);
    ASSERT_NE(e, nullptr);
    records.completed(e);
    EXPECT_EQ(s1.refCount, 1);
    EXPECT_EQ(s2.refCount, 0);
    // s2 went back to the vertex pool, and the bisector's record to its own.
    EXPECT_EQ(records.vertex(7, 8), &s2);
    Site t1{5, 5, 0}, t2{6, 9, 0};
    EXPECT_EQ(records.bisector(&t1, &t2), e);
}

TEST_F(SweepRecordsTest, AVertexIsRecycledOnceItsLastReferenceGoes) {
    Site *v = records.vertex(1, 0.75f);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->x, 1);
    EXPECT_EQ(v->y, 0.75f);
    // A new vertex starts without references; whoever stores it adds the first.
    EXPECT_EQ(v->refCount, 0);
    records.addRef(v);
    records.addRef(v);
    records.releaseRef(v);
    EXPECT_EQ(v->refCount, 1);
    // One reference is still held, so the pool must hand out a different record; after the release
    // below it may give v again.
    Site *other = records.vertex(2, 2);
    EXPECT_NE(other, v);
    records.releaseRef(v);
    Site *again = records.vertex(3, 4);
    EXPECT_EQ(again, v);
    EXPECT_EQ(again->x, 3);
    EXPECT_EQ(again->y, 4);
    EXPECT_EQ(again->refCount, 0);
}

TEST_F(SweepRecordsTest, ANullRecordMeansMemoryRanOut) {
    // Counting from allocationsMade targets the next allocation, however many the set-up has used.
    memory.failAllocationNumber(memory.allocationsMade() + 1);
    EXPECT_EQ(records.vertex(1, 1), nullptr);
    EXPECT_TRUE(memory.failed());
    Site s1{0, 0, 0}, s2{2, 1, 0};
    memory.failAllocationNumber(memory.allocationsMade() + 1);
    EXPECT_EQ(records.bisector(&s1, &s2), nullptr);
    // A bisector that could not be made must leave no reference behind, or its sites would never
    // return to the pool.
    EXPECT_EQ(s1.refCount, 0);
}

// The root is taken in double and converted to float once, so the expected value for (1,1) is
// built the same way. A NaN coordinate carries through to the distance.
TEST(SiteDistance, RoundedOnceFromTheDoubleRoot) {
    const struct {
        Site a, b;
        float distance;
    } cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 5},
        {{0, 0, 0}, {1, 1, 0}, float(std::sqrt(2.0))},
        {{1, 1, 0}, {1, 1, 0}, 0},
        {{0, 0, 0}, {NaN, 0, 0}, NaN},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(sameFloat(siteDistance(&c.a, &c.b), c.distance))
            << "(" << c.a.x << ", " << c.a.y << ") to (" << c.b.x << ", " << c.b.y << ")";
    }
}

}  // namespace
}  // namespace vor
