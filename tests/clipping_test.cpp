// Completion and clipping of single bisectors, independent of any sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "diagram_generator.h"

namespace vor {
namespace {

struct Box {
    float minX, maxX, minY, maxY;
};

class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.sqrtSiteCount = 4;
        g.memory.setChunkNodes(4);
        g.memory.poolInit(g.sitePool, sizeof(Site));
        g.memory.poolInit(g.bisectorPool, sizeof(Bisector));
    }
    void setBox(Box box) {
        g.borderMinX = box.minX;
        g.borderMaxX = box.maxX;
        g.borderMinY = box.minY;
        g.borderMaxY = box.maxY;
    }
    int segmentCount() {
        int n = 0;
        float x1, y1, x2, y2;
        g.output.resetSegmentIterator();
        while (g.output.nextSegment(x1, y1, x2, y2)) ++n;
        return n;
    }
    // Clips e and returns whether a segment was emitted; the segment in *out.
    bool clip(const Bisector *e, float out[4]) {
        const int before = segmentCount();
        g.clipBisector(e);
        if (segmentCount() == before) return false;
        g.output.resetSegmentIterator();  // the newest segment comes first
        return g.output.nextSegment(out[0], out[1], out[2], out[3]);
    }
    DiagramGenerator g;
};

TEST_F(ClipTest, SegmentsOfSingleBisectors) {
    const Box wide{-10, 10, -10, 10};
    const struct {
        const char *name;
        Site s1, s2;
        Box box;
        bool hasLeft, hasRight;
        Site left, right;  // end points, used where present
        bool emitted;
        float expected[4];
    } cases[] = {
        {"a-form open", {0, 0, 0}, {2, 1, 0}, wide, false, false, {}, {}, true, {6.25f, -10, -3.75f, 10}},
        {"a-form clamped in x", {0, 0, 0}, {2, 1, 0}, {-2, 2, -10, 10}, false, false, {}, {}, true,
         {2, -1.5f, -2, 6.5f}},
        {"a-form left end is the second end", {0, 0, 0}, {2, 1, 0}, wide, true, false, {1, 0.5f, 0},
         {}, true, {6.25f, -10, 1, 0.5f}},
        {"b-form clamped in y", {0, 0, 0}, {1, 2, 0}, {-10, 10, -2, 2}, false, false, {}, {}, true,
         {-1.5f, 2, 6.5f, -2}},
        {"equal differences take the a-form", {0, 0, 0}, {1, 1, 0}, wide, false, false, {}, {}, true,
         {10, -9, -9, 10}},
        {"beyond one border", {10, 0, 0}, {12, 1, 0}, {-2, 2, -2, 2}, false, false, {}, {}, false, {}},
        {"a-form above the box gives a zero-length piece", {0, 0, 0}, {2, 1, 0}, {-10, 10, -2, 2},
         true, true, {-1.25f, 5, 0}, {-0.25f, 3, 0}, true, {0.25f, 2, 0.25f, 2}},
        {"b-form left of the box gives a zero-length piece", {0, 0, 0}, {1, 2, 0}, wide, true, true,
         {-12, 7.25f, 0}, {-11, 6.75f, 0}, true, {-10, 6.25f, -10, 6.25f}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        setBox(c.box);
        Bisector *e = g.bisectSites(&c.s1, &c.s2);
        if (c.hasLeft) e->endpoint[SIDE_LEFT] = &c.left;
        if (c.hasRight) e->endpoint[SIDE_RIGHT] = &c.right;
        float out[4];
        ASSERT_EQ(clip(e, out), c.emitted);
        if (!c.emitted) continue;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.expected[i]) << "coordinate " << i;
    }
}

TEST_F(ClipTest, DistanceFilterComparesTheUnroundedDistance) {
    setBox({-10, 10, -10, 10});
    Site o{0, 0, 0}, p{3, 4, 0}, q{2, 1, 0};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float aboveSqrt5 = static_cast<float>(std::sqrt(5.0));
    ASSERT_GT(double(aboveSqrt5), std::sqrt(5.0));
    const struct {
        float minDistance;
        Site *far;
        bool emitted;
    } cases[] = {{5, &p, true}, {aboveSqrt5, &q, false}, {0, &q, true}, {-1, &q, true}, {nan, &q, true}};
    for (const auto &c : cases) {
        g.minSiteDistance = c.minDistance;
        float out[4];
        EXPECT_EQ(clip(g.bisectSites(&o, c.far), out), c.emitted) << c.minDistance;
    }
}

TEST_F(ClipTest, CoincidentSitesNeverYieldASegment) {
    setBox({-10, 10, -10, 10});
    Site a{1, 1, 0}, b{1, 1, 0};
    for (float minDistance : {0.0f, 1.0f}) {
        g.minSiteDistance = minDistance;
        float out[4];
        EXPECT_FALSE(clip(g.bisectSites(&a, &b), out));
    }
}

TEST_F(ClipTest, SecondEndpointEmitsReleasesAndRecycles) {
    setBox({-10, 10, -10, 10});
    Site s1{0, 0, 0}, s2{2, 1, 0}, v{1, 0.5f, 0}, w{0, 2.5f, 0};
    Bisector *e = g.bisectSites(&s1, &s2);
    g.setEndpoint(e, SIDE_LEFT, &v);
    EXPECT_EQ(v.refCount, 1);
    EXPECT_EQ(segmentCount(), 0);
    g.setEndpoint(e, SIDE_RIGHT, &w);
    EXPECT_EQ(w.refCount, 1);
    EXPECT_EQ(segmentCount(), 1);
    EXPECT_EQ(s1.refCount, 0);
    EXPECT_EQ(s2.refCount, 0);
    Site t1{5, 5, 0}, t2{6, 9, 0};
    EXPECT_EQ(g.bisectSites(&t1, &t2), e);
}

}  // namespace
}  // namespace vor
