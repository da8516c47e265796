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

#include "event_queue.h"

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

void EventQueue::queueInit(RunMemory &runMemory, const QueueSetup &setup) {
    release();
    memory = &runMemory;
    yMin = setup.yMin;
    deltaY = setup.deltaY;
    count = 0;
    minBucket = 0;
    inBuckets = false;
    insertionOrder = 0;
    bucketCount = 4 * setup.sqrtSiteCount;
    // The heap grows on demand; about one event per half-edge on the line,
    // which for scattered sites is a small multiple of sqrt(n).
    heapCapacity = 4 * setup.sqrtSiteCount;
    heap = static_cast<QueueEntry *>(
        memory->allocate(static_cast<std::size_t>(heapCapacity) * sizeof(QueueEntry)));
    if (heap == nullptr) {
        heapCapacity = 0;
        return;
    }
    // The lists keep the heap's order only where the bucket index rises
    // with y. It does for deltaY > 0 and +0 (by cases: below yMin, at it,
    // above it) and is constant for NaN bounds. NaN sites can leave yMin
    // above yMax: then deltaY is negative (or -0), the index falls as y
    // rises, and the lists' order is their own from the start.
    if (!std::isnan(deltaY) && std::signbit(deltaY)) useBuckets();
}

void EventQueue::release() {
    if (memory == nullptr) return;
    memory->release(heap);
    heap = nullptr;
    heapCapacity = 0;
    memory->release(buckets);
    buckets = nullptr;
    count = 0;
    inBuckets = false;
}

bool EventQueue::heapGrow() {
    if (heapCapacity > INT32_MAX / 2) {
        memory->markFailed();
        return false;
    }
    // From nothing too, should the first heap have failed.
    const int32_t capacity = heapCapacity > 0 ? 2 * heapCapacity : HEAP_ARITY;
    auto *grown = static_cast<QueueEntry *>(
        memory->allocate(static_cast<std::size_t>(capacity) * sizeof(QueueEntry)));
    if (grown == nullptr) return false;
    if (count > 0) std::memcpy(grown, heap, static_cast<std::size_t>(count) * sizeof(QueueEntry));
    memory->release(heap);
    heap = grown;
    heapCapacity = capacity;
    return true;
}

void EventQueue::heapSiftUp(int32_t index, QueueEntry entry) {
    while (index > 0) {
        const int32_t parent = (index - 1) / HEAP_ARITY;
        if (!precedes(entry, heap[parent])) break;
        heap[index] = heap[parent];
        heap[index].halfEdge->heapIndex = index;
        index = parent;
    }
    heap[index] = entry;
    entry.halfEdge->heapIndex = index;
}

void EventQueue::heapSiftDown(int32_t index, QueueEntry entry) {
    for (;;) {
        const int32_t first = HEAP_ARITY * index + 1;
        if (first >= count) break;
        const int32_t end = count - first < HEAP_ARITY ? count : first + HEAP_ARITY;
        int32_t child = first;
        for (int32_t c = first + 1; c < end; ++c)
            if (precedes(heap[c], heap[child])) child = c;
        if (!precedes(heap[child], entry)) break;
        heap[index] = heap[child];
        heap[index].halfEdge->heapIndex = index;
        index = child;
    }
    heap[index] = entry;
    entry.halfEdge->heapIndex = index;
}

void EventQueue::heapRemoveAt(int32_t index) {
    heap[index].halfEdge->heapIndex = -1;
    --count;
    if (index == count) return;
    const QueueEntry last = heap[count];
    if (index > 0 && precedes(last, heap[(index - 1) / HEAP_ARITY]))
        heapSiftUp(index, last);
    else
        heapSiftDown(index, last);
}

int32_t EventQueue::bucketOf(const HalfEdge *h) {
    const int32_t index =
        tableIndex((double(h->eventY) - yMin) / deltaY * bucketCount, bucketCount);
    if (index < minBucket) minBucket = index;
    return index;
}

bool EventQueue::useBuckets() {
    buckets = static_cast<HalfEdge *>(
        memory->allocate(static_cast<std::size_t>(bucketCount) * sizeof(HalfEdge)));
    if (buckets == nullptr) return false;
    for (int32_t i = 0; i < bucketCount; ++i) buckets[i].queueNext = nullptr;
    // The lists hold what the heap holds, in the same order. Inserted from
    // the last event to the first, each one stops at the head of its list.
    std::sort(heap, heap + count, precedes);
    for (int32_t i = count - 1; i >= 0; --i) {
        heap[i].halfEdge->heapIndex = -1;
        bucketInsert(heap[i].halfEdge);
    }
    minBucket = 0;
    inBuckets = true;
    return true;
}

void EventQueue::bucketInsert(HalfEdge *h) {
    const float vx = h->vertex->x;
    HalfEdge *prev = &buckets[bucketOf(h)];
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

void EventQueue::bucketRemove(HalfEdge *h) {
    HalfEdge *prev = &buckets[bucketOf(h)];
    while (prev->queueNext != h) prev = prev->queueNext;
    prev->queueNext = h->queueNext;
}

bool EventQueue::queueInsert(HalfEdge *h, Site *v, float d) {
    h->eventY = d + v->y;
    if (!inBuckets) {
        // Either allocation leaves its failure in the run's memory.
        if (std::isnan(h->eventY) || std::isnan(v->x)) {
            if (!useBuckets()) return false;
        } else if (count == heapCapacity && !heapGrow()) {
            return false;
        }
    }
    h->vertex = v;
    if (inBuckets) {
        bucketInsert(h);
    } else {
        h->queueOrder = ++insertionOrder;
        heapSiftUp(count, QueueEntry{priorityKey(h->eventY, v->x), h});
    }
    ++count;
    return true;
}

Site *EventQueue::queueRemove(HalfEdge *h) {
    Site *v = h->vertex;
    if (v == nullptr) return nullptr;
    if (inBuckets) {
        bucketRemove(h);
        --count;
    } else {
        heapRemoveAt(h->heapIndex);
    }
    h->vertex = nullptr;
    return v;
}

QueuePoint EventQueue::queueMinPoint() {
    const HalfEdge *first = inBuckets ? firstInBuckets() : heap[0].halfEdge;
    return {first->vertex->x, first->eventY};
}

HalfEdge *EventQueue::queueExtractMin() {
    if (!inBuckets) {
        HalfEdge *first = heap[0].halfEdge;
        heapRemoveAt(0);
        return first;
    }
    HalfEdge *first = firstInBuckets();
    buckets[minBucket].queueNext = first->queueNext;
    --count;
    return first;
}

HalfEdge *EventQueue::firstInBuckets() {
    while (buckets[minBucket].queueNext == nullptr) ++minBucket;
    return buckets[minBucket].queueNext;
}

}  // namespace vor
