// The circle-event queue: the y range of the sites cut into equal bands,
// each band a list kept in (eventY, vertex x) order, threaded through the
// half-edges themselves so that queueing allocates nothing. Each bucket is
// linked both ways, and its head's queuePrev names its last half-edge.
#include <cmath>

#include "diagram_generator.h"
#include "numerics.h"

namespace vor {

bool DiagramGenerator::queueInit() {
    queueCount = 0;
    queueMinBucket = 0;
    queueSawNan = false;
    queueBucketCount = 4 * sqrtSiteCount;
    queueBuckets = static_cast<HalfEdge *>(
        trackedAlloc(static_cast<std::size_t>(queueBucketCount) * sizeof(HalfEdge)));
    if (queueBuckets == nullptr) return false;
    for (int32_t i = 0; i < queueBucketCount; ++i) {
        queueBuckets[i].queueNext = nullptr;
        queueBuckets[i].queuePrev = nullptr;
    }
    return true;
}

int32_t DiagramGenerator::queueBucket(const HalfEdge *h) {
    const int32_t index =
        tableIndex((double(h->eventY) - yMin) / deltaY * queueBucketCount, queueBucketCount);
    if (index < queueMinBucket) queueMinBucket = index;
    return index;
}

void DiagramGenerator::queueInsert(HalfEdge *h, Site *v, float d) {
    h->vertex = v;
    addRef(v);
    h->eventY = d + v->y;
    const float eventY = h->eventY;
    const float x = v->x;
    HalfEdge *head = &queueBuckets[queueBucket(h)];
    // h goes behind every event that sorts before it: a smaller eventY, or
    // the same eventY (NaN counting as equal) and a smaller vertex x.
    auto goesBehind = [eventY, x](const HalfEdge *q) {
        if (eventY > q->eventY) return true;
        if (!equalOrNan(eventY, q->eventY)) return false;
        return x > q->vertex->x;
    };
    if (std::isnan(eventY) || std::isnan(x)) queueSawNan = true;

    HalfEdge *prev = head;
    const HalfEdge *tail = head->queuePrev;
    bool fromTail = false;
    if (!queueSawNan && tail != nullptr) {
        const HalfEdge *first = head->queueNext;
        const double toFirst = double(eventY) - first->eventY;
        const double toTail = double(tail->eventY) - eventY;
        fromTail = toFirst > toTail;
        // Equal priorities (a row of a grid) line up by x.
        if (toFirst == toTail)
            fromTail = double(x) - first->vertex->x > double(tail->vertex->x) - x;
    }
    if (fromTail) {
        // Nearer the tail: walk back from it. Without NaNs in the queue the
        // bucket is sorted and goesBehind holds for a prefix of it, so the
        // walk from either end stops at the same place.
        HalfEdge *q = head->queuePrev;
        while (q != head && !goesBehind(q)) q = q->queuePrev;
        prev = q;
    } else {
        for (HalfEdge *q = prev->queueNext; q != nullptr && goesBehind(q); q = q->queueNext)
            prev = q;
    }
    h->queueNext = prev->queueNext;
    h->queuePrev = prev;
    if (h->queueNext != nullptr)
        h->queueNext->queuePrev = h;
    else
        head->queuePrev = h;
    prev->queueNext = h;
    ++queueCount;
}

void DiagramGenerator::queueRemove(HalfEdge *h) {
    if (h->vertex == nullptr) return;
    HalfEdge *head = &queueBuckets[queueBucket(h)];
    HalfEdge *prev = h->queuePrev;
    prev->queueNext = h->queueNext;
    if (h->queueNext != nullptr)
        h->queueNext->queuePrev = prev;
    else
        head->queuePrev = prev == head ? nullptr : prev;
    --queueCount;
    releaseRef(h->vertex);
    h->vertex = nullptr;
}

bool DiagramGenerator::queueEmpty() const { return queueCount == 0; }

QueuePoint DiagramGenerator::queueMinPoint() {
    while (queueBuckets[queueMinBucket].queueNext == nullptr) ++queueMinBucket;
    const HalfEdge *first = queueBuckets[queueMinBucket].queueNext;
    return {first->vertex->x, first->eventY};
}

HalfEdge *DiagramGenerator::queueExtractMin() {
    HalfEdge *first = queueBuckets[queueMinBucket].queueNext;
    HalfEdge *head = &queueBuckets[queueMinBucket];
    head->queueNext = first->queueNext;
    if (first->queueNext != nullptr)
        first->queueNext->queuePrev = head;
    else
        head->queuePrev = nullptr;
    --queueCount;
    return first;
}

}  // namespace vor
