// The circle-event queue through its face: events come out in (eventY,
// then x, then the event queued last) order whether the queue is a heap or
// has moved into its bucket lists; NaN priorities follow the lists' own
// order; cancellation hands the vertex back; a failed allocation drops no
// event without the run's memory saying so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <limits>
#include <random>
#include <vector>

#include "event_queue.h"
#include "run_memory.h"

namespace vor {
namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

// An event as the sweep queues it: a vertex (x, y) and a distance d, for
// the priority y + d. Adding -0 leaves every y as it is, -0 and NaN too.
struct Event {
    float x;
    float eventY;
};

// One run's queue with the half-edges and vertices its events live in. The
// default range gives 8 buckets of height 1.25 from y = 0.
class Queue {
public:
    explicit Queue(QueueSetup setup = QueueSetup{2, 0, 10}, int32_t failingAllocation = 0) {
        memory.failAllocationNumber(failingAllocation);
        queue.queueInit(memory, setup);
    }
    ~Queue() { queue.release(); }

    // The half-edge of the queued event, or null when the queue refused it.
    HalfEdge *insert(Event e) {
        HalfEdge *h = halfEdge();
        Site *v = &vertices.emplace_back(Site{e.x, e.eventY, 0});
        if (!queue.queueInsert(h, v, -0.0f)) {
            EXPECT_EQ(h->vertex, nullptr);
            return nullptr;
        }
        EXPECT_EQ(h->vertex, v);
        return h;
    }
    // A vertex with a NaN x moves the queue into its bucket lists; cancelled
    // at once, it leaves what was queued as it was.
    void moveToLists() {
        HalfEdge *h = insert({NaN, 0});
        ASSERT_NE(h, nullptr);
        queue.queueRemove(h);
    }
    // Every event in the queue's order; each one's first point is its
    // vertex x and priority, and it leaves the queue still naming its vertex.
    std::vector<HalfEdge *> drain() {
        std::vector<HalfEdge *> order;
        while (!queue.queueEmpty()) {
            const QueuePoint min = queue.queueMinPoint();
            HalfEdge *h = queue.queueExtractMin();
            EXPECT_NE(h->vertex, nullptr);
            if (h->vertex == nullptr) break;
            EXPECT_EQ(std::memcmp(&min.x, &h->vertex->x, sizeof(float)), 0);
            EXPECT_EQ(std::memcmp(&min.y, &h->eventY, sizeof(float)), 0);
            order.push_back(h);
        }
        return order;
    }

    RunMemory memory;
    EventQueue queue;

private:
    HalfEdge *halfEdge() {
        HalfEdge &h = halfEdges.emplace_back();
        h.vertex = nullptr;
        h.heapIndex = -1;
        return &h;
    }
    std::deque<HalfEdge> halfEdges;
    std::deque<Site> vertices;
};

// When the queue changes from its heap to its bucket lists.
enum class Lists { Never, FromTheStart, Midway };

const char *nameOf(Lists mode) {
    switch (mode) {
    case Lists::Never: return "heap only";
    case Lists::FromTheStart: return "lists from the start";
    case Lists::Midway: return "lists from midway";
    }
    return "";
}

const Lists ALL_MODES[] = {Lists::Never, Lists::FromTheStart, Lists::Midway};

// Queues the events (switching to the lists as the mode says), cancels the
// ones listed, and returns the indices of the events in the order they
// come out.
std::vector<int> orderOf(Queue &q, const std::vector<Event> &events,
                         const std::vector<int> &cancelled, Lists mode) {
    std::vector<HalfEdge *> handles;
    for (size_t i = 0; i < events.size(); ++i) {
        if ((mode == Lists::FromTheStart && i == 0) ||
            (mode == Lists::Midway && i == events.size() / 2))
            q.moveToLists();
        handles.push_back(q.insert(events[i]));
    }
    for (int i : cancelled) {
        const Site *v = handles[size_t(i)]->vertex;
        EXPECT_EQ(q.queue.queueRemove(handles[size_t(i)]), v);
        EXPECT_EQ(handles[size_t(i)]->vertex, nullptr);
    }
    std::vector<int> order;
    for (HalfEdge *h : q.drain())
        order.push_back(int(std::find(handles.begin(), handles.end(), h) - handles.begin()));
    return order;
}

TEST(EventQueue, OrderIsEventYThenXThenLastQueuedFirst) {
    const struct {
        const char *name;
        std::vector<Event> events;
        std::vector<int> cancelled;
        std::vector<int> order;
    } cases[] = {
        {"by priority", {{0, 5}, {0, 1}, {0, 9}, {0, 3}}, {}, {1, 3, 0, 2}},
        {"equal priority: by x", {{4, 2}, {-1, 2}, {3, 2}}, {}, {1, 2, 0}},
        {"equal priority and x: the last queued first", {{1, 2}, {1, 2}, {0, 3}, {1, 2}},
         {}, {3, 1, 0, 2}},
        {"-0 and +0 are one priority and one x", {{0, -0.0f}, {-0.0f, 0}, {1, -0.0f}},
         {}, {1, 0, 2}},
        {"infinite priorities at either end", {{0, INF}, {0, 3e38f}, {0, -INF}, {0, -3e38f}},
         {}, {2, 3, 1, 0}},
        {"infinite x", {{INF, 1}, {-INF, 1}, {0, 1}}, {}, {1, 2, 0}},
        {"outside the sites' range", {{0, 40}, {0, -7}, {0, 10}, {0, 0}, {0, -2}},
         {}, {1, 4, 3, 2, 0}},
        {"cancelled events are gone, first, last and between",
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}, {0, 5, 2}, {1, 3, 4}},
        {"a cancelled tie leaves the other", {{2, 2}, {2, 2}, {2, 2}}, {1}, {2, 0}},
    };
    for (const auto &c : cases)
        for (Lists mode : ALL_MODES) {
            Queue q;
            EXPECT_EQ(orderOf(q, c.events, c.cancelled, mode), c.order)
                << c.name << ", " << nameOf(mode);
        }
}

// Once a NaN takes part, the order is what the bucket lists make of it: a
// NaN priority compares equal to every priority, goes to the first bucket,
// and stops before the first event there that it does not pass by x; a NaN
// x passes nothing. These orders are part of every NaN input's output.
TEST(EventQueue, NanEventsTakeTheBucketListsOrder) {
    const QueueSetup range{2, 0, 10};  // 8 buckets of height 1.25
    const struct {
        const char *name;
        QueueSetup setup;
        std::vector<Event> events;
        std::vector<int> order;
    } cases[] = {
        {"NaN priority passes the first bucket's events by x",
         range, {{0, -3}, {0, 1}, {0, 1.3f}, {1, NaN}}, {0, 1, 3, 2}},
        {"NaN priority stops before a larger x", range, {{0, 0.5f}, {2, 1}, {1, NaN}},
         {0, 2, 1}},
        {"the first bucket ends an eighth of the way up", range,
         {{0, 1.2f}, {0, 1.25f}, {1, NaN}}, {0, 2, 1}},
        {"later events meet a NaN priority", range, {{1, NaN}, {0, 0.5f}, {2, 0.7f}},
         {1, 0, 2}},
        {"NaN x stops before equal priorities", range, {{0, 5}, {9, 5}, {NaN, 5}, {0, 4}},
         {3, 2, 0, 1}},
        {"one row of sites: all above the row is the last bucket", QueueSetup{2, 2, 0},
         {{0, 2}, {0, 3}, {0, 1}, {1, NaN}}, {2, 0, 3, 1}},
        {"NaN range: one bucket", QueueSetup{2, 0, NaN}, {{0, 1}, {2, 5}, {1, NaN}}, {0, 2, 1}},
        {"falling range: the lists from the start, higher buckets lower", QueueSetup{2, 0, -10},
         {{0, -5}, {0, 1}}, {1, 0}},
        {"range -0: below the sites comes last", QueueSetup{2, 0, -0.0f}, {{0, -1}, {0, 1}},
         {1, 0}},
    };
    for (const auto &c : cases) {
        Queue q(c.setup);
        EXPECT_EQ(orderOf(q, c.events, {}, Lists::Never), c.order) << c.name;
    }
}

TEST(EventQueue, RemovingAHalfEdgeWithoutAnEventChangesNothing) {
    Queue q;
    HalfEdge *h = q.insert({1, 1});
    HalfEdge none{};
    none.heapIndex = -1;
    EXPECT_EQ(q.queue.queueRemove(&none), nullptr);
    EXPECT_EQ(q.drain(), std::vector<HalfEdge *>{h});
}

// Against a model: every queued event in a list sorted by (eventY, x,
// later first), with random cancellations and ties on both keys, past
// several growths of the heap.
TEST(EventQueue, ManyEventsComeOutInTheModelsOrder) {
    for (Lists mode : ALL_MODES)
        for (uint32_t seed : {3u, 17u}) {
            SCOPED_TRACE(testing::Message() << nameOf(mode) << ", seed " << seed);
            Queue q(QueueSetup{5, 0, 10});
            std::mt19937 rng(seed);
            struct Queued {
                float eventY, x;
                int sequence;
                HalfEdge *h;
            };
            std::vector<Queued> model;
            for (int i = 0; i < 3000; ++i) {
                if ((mode == Lists::FromTheStart && i == 0) || (mode == Lists::Midway && i == 1500))
                    q.moveToLists();
                const float x = float(rng() % 7);
                const float eventY = float(rng() % 40) * 0.25f + 1.0f;
                model.push_back({eventY, x, i, q.insert({x, eventY})});
                if (rng() % 3 == 0) {
                    const size_t at = rng() % model.size();
                    q.queue.queueRemove(model[at].h);
                    model.erase(model.begin() + std::ptrdiff_t(at));
                }
            }
            std::sort(model.begin(), model.end(), [](const Queued &a, const Queued &b) {
                if (a.eventY != b.eventY) return a.eventY < b.eventY;
                if (a.x != b.x) return a.x < b.x;
                return a.sequence > b.sequence;
            });
            std::vector<HalfEdge *> expected;
            for (const Queued &m : model) expected.push_back(m.h);
            EXPECT_EQ(q.drain(), expected);
        }
}

// Whichever of its allocations fails, the queue refuses only the event it
// has no room for, the run's memory says so, and what it holds comes out in
// order.
TEST(EventQueue, AFailedAllocationDropsNoEventSilently) {
    const std::vector<Event> nine{{0, 9}, {0, 8}, {0, 7}, {0, 6}, {0, 5},
                                  {0, 4}, {0, 3}, {0, 2}, {0, 1}};
    const struct {
        const char *name;
        int32_t failing;  // allocation number; the first heap is 1
        std::vector<Event> events;
        int refused;  // index of the refused event, or -1
        std::vector<int> order;
    } cases[] = {
        {"growing the heap", 2, nine, 8, {7, 6, 5, 4, 3, 2, 1, 0}},
        {"moving into the lists", 2, {{0, 3}, {0, 1}, {NaN, 2}, {0, 2}}, 2, {1, 3, 0}},
        {"the first heap: grown from nothing", 1, nine, -1, {8, 7, 6, 5, 4, 3, 2, 1, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Queue q(QueueSetup{2, 0, 10}, c.failing);  // the heap holds 8
        std::vector<HalfEdge *> handles;
        for (size_t i = 0; i < c.events.size(); ++i) {
            handles.push_back(q.insert(c.events[i]));
            EXPECT_EQ(handles.back() == nullptr, int(i) == c.refused) << "event " << i;
        }
        EXPECT_TRUE(q.memory.failed());
        std::vector<HalfEdge *> expected;
        for (int i : c.order) expected.push_back(handles[size_t(i)]);
        EXPECT_EQ(q.drain(), expected);
    }
}

TEST(EventQueue, ReleaseEmptiesTheQueueAndASecondRunStartsAfresh) {
    Queue q;
    q.insert({0, 1});
    q.moveToLists();
    q.queue.release();
    q.queue.release();
    EXPECT_TRUE(q.queue.queueEmpty());
    q.queue.queueInit(q.memory, QueueSetup{2, 0, 10});
    EXPECT_EQ(orderOf(q, {{0, 2}, {0, 1}}, {}, Lists::Never), (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace vor
