// The circle-event queue, in the order (eventY, then vertex x, then the
// event queued last first).
//
// Normally a four-way heap of entries that carry their priority, with each
// half-edge knowing its entry's position: insertion, cancellation and
// extraction cost O(log q) for q queued events, whatever the events'
// distribution. Without NaNs that order is a strict total order, and it is
// exactly the order the bucket lists below keep wherever their bucket index
// rises with y (see queueInit), so both give the same events in the same
// order.
//
// A NaN priority or vertex x compares equal to everything under the
// library's NaN rule, and then where an event stops depends on the lists
// themselves. From the first such event on, the queue moves into the bucket
// lists: the y range of the sites cut into 4 * sqrtSiteCount bands, each a
// singly linked list in priority order, threaded through the half-edges.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "diagram_generator.h"
#include "numerics.h"

namespace vor {

namespace {

// A four-way heap: half the depth of a binary one, and the four children of
// a node share a cache line or two.
constexpr int32_t HEAP_ARITY = 4;

// Heap order. Only NaN-free priorities ever reach the heap, and for them
// the key order is the order of (eventY, x).
inline bool precedes(const QueueEntry &a, const QueueEntry &b) {
    if (a.key != b.key) return a.key < b.key;
    return a.halfEdge->queueOrder > b.halfEdge->queueOrder;
}

inline uint64_t priorityKey(float eventY, float x) {
    return (uint64_t(orderKey(eventY)) << 32) | orderKey(x);
}

}  // namespace

bool DiagramGenerator::queueInit() {
    queueCount = 0;
    queueMinBucket = 0;
    queueInBuckets = false;
    queueOrder = 0;
    queueBucketCount = 4 * sqrtSiteCount;
    // The heap grows on demand; about one event per half-edge on the line,
    // which for scattered sites is a small multiple of sqrt(n).
    queueHeapCapacity = 4 * sqrtSiteCount;
    queueHeap = static_cast<QueueEntry *>(
        memory.allocate(static_cast<std::size_t>(queueHeapCapacity) * sizeof(QueueEntry)));
    if (queueHeap == nullptr) return false;
    // The lists keep the heap's order only where the bucket index rises
    // with y. It does for deltaY > 0 and +0 (by cases: below yMin, at it,
    // above it) and is constant for NaN bounds. NaN sites can leave yMin
    // above yMax: then deltaY is negative (or -0), the index falls as y
    // rises, and the lists' order is their own from the start.
    if (!std::isnan(deltaY) && std::signbit(deltaY)) return queueUseBuckets();
    return true;
}

bool DiagramGenerator::heapGrow() {
    if (queueHeapCapacity > INT32_MAX / 2) {
        memory.markFailed();
        return false;
    }
    const int32_t capacity = 2 * queueHeapCapacity;
    auto *grown = static_cast<QueueEntry *>(
        memory.allocate(static_cast<std::size_t>(capacity) * sizeof(QueueEntry)));
    if (grown == nullptr) return false;
    std::memcpy(grown, queueHeap, static_cast<std::size_t>(queueCount) * sizeof(QueueEntry));
    memory.release(queueHeap);
    queueHeap = grown;
    queueHeapCapacity = capacity;
    return true;
}

void DiagramGenerator::heapSiftUp(int32_t index, QueueEntry entry) {
    while (index > 0) {
        const int32_t parent = (index - 1) / HEAP_ARITY;
        if (!precedes(entry, queueHeap[parent])) break;
        queueHeap[index] = queueHeap[parent];
        queueHeap[index].halfEdge->heapIndex = index;
        index = parent;
    }
    queueHeap[index] = entry;
    entry.halfEdge->heapIndex = index;
}

void DiagramGenerator::heapSiftDown(int32_t index, QueueEntry entry) {
    for (;;) {
        const int32_t first = HEAP_ARITY * index + 1;
        if (first >= queueCount) break;
        const int32_t end = queueCount - first < HEAP_ARITY ? queueCount : first + HEAP_ARITY;
        int32_t child = first;
        for (int32_t c = first + 1; c < end; ++c)
            if (precedes(queueHeap[c], queueHeap[child])) child = c;
        if (!precedes(queueHeap[child], entry)) break;
        queueHeap[index] = queueHeap[child];
        queueHeap[index].halfEdge->heapIndex = index;
        index = child;
    }
    queueHeap[index] = entry;
    entry.halfEdge->heapIndex = index;
}

void DiagramGenerator::heapRemoveAt(int32_t index) {
    queueHeap[index].halfEdge->heapIndex = -1;
    --queueCount;
    if (index == queueCount) return;
    const QueueEntry last = queueHeap[queueCount];
    if (index > 0 && precedes(last, queueHeap[(index - 1) / HEAP_ARITY]))
        heapSiftUp(index, last);
    else
        heapSiftDown(index, last);
}

int32_t DiagramGenerator::queueBucket(const HalfEdge *h) {
    const int32_t index =
        tableIndex((double(h->eventY) - yMin) / deltaY * queueBucketCount, queueBucketCount);
    if (index < queueMinBucket) queueMinBucket = index;
    return index;
}

bool DiagramGenerator::queueUseBuckets() {
    queueBuckets = static_cast<HalfEdge *>(
        memory.allocate(static_cast<std::size_t>(queueBucketCount) * sizeof(HalfEdge)));
    if (queueBuckets == nullptr) return false;
    for (int32_t i = 0; i < queueBucketCount; ++i) queueBuckets[i].queueNext = nullptr;
    // The lists hold what the heap holds, in the same order. Inserted from
    // the last event to the first, each one stops at the head of its list.
    std::sort(queueHeap, queueHeap + queueCount, precedes);
    for (int32_t i = queueCount - 1; i >= 0; --i) {
        queueHeap[i].halfEdge->heapIndex = -1;
        bucketInsert(queueHeap[i].halfEdge);
    }
    queueMinBucket = 0;
    queueInBuckets = true;
    return true;
}

void DiagramGenerator::bucketInsert(HalfEdge *h) {
    const float vx = h->vertex->x;
    HalfEdge *prev = &queueBuckets[queueBucket(h)];
    for (HalfEdge *q = prev->queueNext; q != nullptr; q = prev->queueNext) {
        if (h->eventY > q->eventY) {
            prev = q;
        } else if (!equalOrNan(h->eventY, q->eventY)) {
            break;
        } else if (vx > q->vertex->x) {
            prev = q;
        } else {
            break;
        }
    }
    h->queueNext = prev->queueNext;
    prev->queueNext = h;
}

void DiagramGenerator::bucketRemove(HalfEdge *h) {
    HalfEdge *prev = &queueBuckets[queueBucket(h)];
    while (prev->queueNext != h) prev = prev->queueNext;
    prev->queueNext = h->queueNext;
}

void DiagramGenerator::queueInsert(HalfEdge *h, Site *v, float d) {
    h->vertex = v;
    addRef(v);
    h->eventY = d + v->y;
    bool room = true;
    if (!queueInBuckets) {
        if (std::isnan(h->eventY) || std::isnan(v->x))
            room = queueUseBuckets();
        else if (queueCount == queueHeapCapacity)
            room = heapGrow();
    }
    if (!room) {
        // Out of memory: the run is abandoned at the top of the next pass.
        h->vertex = nullptr;
        releaseRef(v);
        return;
    }
    if (queueInBuckets) {
        bucketInsert(h);
    } else {
        h->queueOrder = ++queueOrder;
        heapSiftUp(queueCount, QueueEntry{priorityKey(h->eventY, v->x), h});
    }
    ++queueCount;
}

void DiagramGenerator::queueRemove(HalfEdge *h) {
    if (h->vertex == nullptr) return;
    if (queueInBuckets) {
        bucketRemove(h);
        --queueCount;
    } else {
        heapRemoveAt(h->heapIndex);
    }
    releaseRef(h->vertex);
    h->vertex = nullptr;
}

bool DiagramGenerator::queueEmpty() const { return queueCount == 0; }

QueuePoint DiagramGenerator::queueMinPoint() {
    if (!queueInBuckets) {
        const HalfEdge *first = queueHeap[0].halfEdge;
        return {first->vertex->x, first->eventY};
    }
    while (queueBuckets[queueMinBucket].queueNext == nullptr) ++queueMinBucket;
    const HalfEdge *first = queueBuckets[queueMinBucket].queueNext;
    return {first->vertex->x, first->eventY};
}

HalfEdge *DiagramGenerator::queueExtractMin() {
    if (!queueInBuckets) {
        HalfEdge *first = queueHeap[0].halfEdge;
        heapRemoveAt(0);
        return first;
    }
    HalfEdge *first = queueBuckets[queueMinBucket].queueNext;
    queueBuckets[queueMinBucket].queueNext = first->queueNext;
    --queueCount;
    return first;
}

}  // namespace vor
