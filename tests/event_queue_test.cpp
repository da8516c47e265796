// The circle-event queue: its order (eventY, then x, then the event queued
// last), cancellation, and the move into bucket lists at the first NaN.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <random>
#include <vector>

#include "diagram_generator.h"

namespace vor {
namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.sqrtSiteCount = 2;
        g.memory.setChunkNodes(2);  // 8 buckets
        g.yMin = 0;
        g.deltaY = 10;
        g.memory.poolInit(g.sitePool, sizeof(Site));
        ASSERT_TRUE(g.queueInit());
    }
    // A half-edge off any beach line, as the sweep queues it.
    HalfEdge *halfEdge() {
        HalfEdge &h = halfEdges.emplace_back();
        h.side = SIDE_LEFT;
        h.heapIndex = -1;
        h.live = true;
        return &h;
    }
    std::deque<HalfEdge> halfEdges;
    HalfEdge *edgeWithEvent(float eventY) {
        HalfEdge *h = halfEdge();
        h->eventY = eventY;
        return h;
    }
    // Queues an event with priority y + d at vertex (x, y).
    HalfEdge *queue(float x, float y, float d) {
        HalfEdge *h = halfEdge();
        vertices.push_back(new Site{x, y, 0});
        g.queueInsert(h, vertices.back(), d);
        return h;
    }
    void TearDown() override {
        for (Site *v : vertices) delete v;
    }
    std::vector<HalfEdge *> drain() {
        std::vector<HalfEdge *> order;
        while (!g.queueEmpty()) {
            g.queueMinPoint();
            order.push_back(g.queueExtractMin());
        }
        return order;
    }
    DiagramGenerator g;
    std::vector<Site *> vertices;
};

TEST_F(QueueTest, BucketOfAnEvent) {
    EXPECT_EQ(g.queueBucketCount, 8);
    const struct {
        float eventY;
        int32_t bucket;
    } cases[] = {{0, 0}, {10, 7}, {25, 7}, {1.25f, 1}, {5, 4}, {-3, 0}, {NaN, 0},
                 {INF, 7}, {-INF, 0}, {3e38f, 7}, {-3e38f, 0}};
    for (const auto &c : cases) EXPECT_EQ(g.queueBucket(edgeWithEvent(c.eventY)), c.bucket) << c.eventY;
}

TEST_F(QueueTest, AllSitesOnOneRow) {
    g.yMin = 2;
    g.deltaY = 0;
    EXPECT_EQ(g.queueBucket(edgeWithEvent(3)), 7);  // infinite value
    EXPECT_EQ(g.queueBucket(edgeWithEvent(2)), 0);  // 0 / 0
}

TEST_F(QueueTest, OrderIsEventYThenXThenLastQueuedFirst) {
    HalfEdge *late = queue(5, 3, 1);
    HalfEdge *early = queue(9, 1, 1);
    HalfEdge *leftTie = queue(1, 3, 1);
    HalfEdge *sameFirst = queue(5, 2, 2);  // same eventY and x as `late`, queued later
    EXPECT_EQ(g.queueCount, 4);
    const QueuePoint min = g.queueMinPoint();
    EXPECT_EQ(min.x, 9);
    EXPECT_EQ(min.y, 2);
    EXPECT_EQ(drain(), (std::vector<HalfEdge *>{early, leftTie, sameFirst, late}));
    EXPECT_EQ(late->vertex->refCount, 1);  // the reference passes to the caller
}

TEST_F(QueueTest, NanPriorityGoesToBucketZeroAndStopsByX) {
    HalfEdge *low = queue(0, 0.5f, 0);
    HalfEdge *high = queue(10, 0.5f, 0);
    HalfEdge *nanEvent = queue(5, NaN, 0);
    EXPECT_EQ(drain(), (std::vector<HalfEdge *>{low, nanEvent, high}));
}

TEST_F(QueueTest, RemoveCancelsAndReleasesTheVertex) {
    HalfEdge *none = halfEdge();
    g.queueRemove(none);  // no event: nothing changes
    EXPECT_TRUE(g.queueEmpty());

    HalfEdge *h = queue(1, 8, 1);
    Site *v = h->vertex;
    g.addRef(v);  // keep the vertex out of the pool to watch its count
    const int32_t minBucket = g.queueMinBucket;
    g.queueRemove(h);
    EXPECT_TRUE(g.queueEmpty());
    EXPECT_EQ(h->vertex, nullptr);
    EXPECT_EQ(v->refCount, 1);
    EXPECT_EQ(g.queueMinBucket, minBucket);
}

// Against a model: every queued event in a list sorted by (eventY, x,
// later first), with random cancellations and ties on both keys.
TEST_F(QueueTest, ManyEventsComeOutInTheModelsOrder) {
    g.sqrtSiteCount = 5;
        g.memory.setChunkNodes(5);  // a small heap that has to grow
    g.releaseRunMemory();  // the fixture's queue
    ASSERT_TRUE(g.queueInit());
    std::mt19937 rng(3);
    struct Queued {
        float eventY, x;
        int sequence;
        HalfEdge *h;
    };
    std::vector<Queued> model;
    for (int i = 0; i < 3000; ++i) {
        const float x = float(rng() % 7);
        const float y = float(rng() % 40) * 0.25f;
        model.push_back({y + 1.0f, x, i, queue(x, y, 1.0f)});
        if (rng() % 3 == 0) {
            const size_t at = rng() % model.size();
            g.queueRemove(model[at].h);
            model.erase(model.begin() + std::ptrdiff_t(at));
        }
    }
    std::stable_sort(model.begin(), model.end(), [](const Queued &a, const Queued &b) {
        if (a.eventY != b.eventY) return a.eventY < b.eventY;
        if (a.x != b.x) return a.x < b.x;
        return a.sequence > b.sequence;
    });
    std::vector<HalfEdge *> expected;
    for (const Queued &q : model) expected.push_back(q.h);
    EXPECT_EQ(drain(), expected);
}

TEST_F(QueueTest, FirstNanMovesTheQueueIntoBucketListsInTheSameOrder) {
    // Spread over several buckets, with a tie and a cancellation, then a
    // NaN priority: the lists keep the order, and the NaN event stops by x
    // among the events of bucket 0 that it meets.
    HalfEdge *a = queue(3, 0.5f, 0);   // bucket 0
    HalfEdge *b = queue(1, 4, 1);      // bucket 4
    HalfEdge *c = queue(1, 4, 1);      // same priority as b, queued later
    HalfEdge *d = queue(2, 9, 0);      // bucket 7
    HalfEdge *gone = queue(0, 6, 0);
    g.queueRemove(gone);
    HalfEdge *nanEvent = queue(5, NaN, 0);
    EXPECT_TRUE(g.queueInBuckets);
    HalfEdge *e = queue(0, 0.25f, 0);  // queued in the lists
    EXPECT_EQ(drain(), (std::vector<HalfEdge *>{e, a, nanEvent, c, b, d}));
}

TEST_F(QueueTest, ExtractingTheLastEventKeepsTheVertexNamed) {
    HalfEdge *h = queue(1, 1, 1);
    g.queueMinPoint();
    EXPECT_EQ(g.queueExtractMin(), h);
    EXPECT_TRUE(g.queueEmpty());
    EXPECT_NE(h->vertex, nullptr);
}

}  // namespace
}  // namespace vor
