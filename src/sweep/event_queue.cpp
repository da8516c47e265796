// The circle-event queue: the y range of the sites cut into equal bands,
// each band a list kept in (eventY, vertex x) order, threaded through the
// half-edges themselves so that queueing allocates nothing.
#include "diagram_generator.h"
#include "numerics.h"

namespace vor {

bool DiagramGenerator::queueInit() {
    queueCount = 0;
    queueMinBucket = 0;
    queueBucketCount = 4 * sqrtSiteCount;
    queueBuckets = static_cast<HalfEdge *>(
        trackedAlloc(static_cast<std::size_t>(queueBucketCount) * sizeof(HalfEdge)));
    if (queueBuckets == nullptr) return false;
    for (int32_t i = 0; i < queueBucketCount; ++i) queueBuckets[i].queueNext = nullptr;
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
    HalfEdge *prev = &queueBuckets[queueBucket(h)];
    for (HalfEdge *q = prev->queueNext; q != nullptr; q = prev->queueNext) {
        if (h->eventY > q->eventY) {
            prev = q;
        } else if (!equalOrNan(h->eventY, q->eventY)) {
            break;
        } else if (v->x > q->vertex->x) {
            prev = q;
        } else {
            break;
        }
    }
    h->queueNext = prev->queueNext;
    prev->queueNext = h;
    ++queueCount;
}

void DiagramGenerator::queueRemove(HalfEdge *h) {
    if (h->vertex == nullptr) return;
    HalfEdge *prev = &queueBuckets[queueBucket(h)];
    while (prev->queueNext != h) prev = prev->queueNext;
    prev->queueNext = h->queueNext;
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
    queueBuckets[queueMinBucket].queueNext = first->queueNext;
    --queueCount;
    return first;
}

}  // namespace vor
