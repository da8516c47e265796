// EventQueue: the sweep's circle events, in the order (eventY, then vertex
// x, then the event queued last first).
//
// A queued event lives in its half-edge: the vertex, its priority eventY and
// the queue's links are fields of the HalfEdge, so a half-edge has at most
// one event. Its face is what the sweep does with it: queue an event,
// cancel one, read and take the first. It counts no references: the caller
// holds the vertex for as long as the event is queued, and queueRemove hands
// the vertex back so that the caller can let it go.
//
// One way to fail: the heap and the bucket lists come from the run's
// memory, whose failure is sticky. An event the queue finds no room for is
// not queued, and then that failure is always set: the queue never drops an
// event silently. release() gives its arrays back.
#pragma once

#include <cstdint>

#include "records.h"
#include "run_memory.h"

namespace vor {

// What one run's queue is set up from.
struct QueueSetup {
    int32_t sqrtSiteCount;  // at least 1; the bucket lists are 4 * as many
    float yMin;             // the sites' y range, which the buckets divide
    float deltaY;
};

class EventQueue {
public:
    EventQueue() = default;
    EventQueue(const EventQueue &) = delete;
    EventQueue &operator=(const EventQueue &) = delete;

    // An empty queue for one run; on failure the run's memory says so.
    void queueInit(RunMemory &memory, const QueueSetup &setup);
    // The heap and the bucket heads back to the run's memory; safe to call
    // again, and before any queueInit.
    void release();

    // Queues h's circle event at vertex v, with priority d + v->y. h must
    // have no event queued. False only when the run's memory has failed:
    // then nothing is queued and h->vertex stays null.
    bool queueInsert(HalfEdge *h, Site *v, float d);
    // Cancels h's event and returns its vertex; null when h has none.
    Site *queueRemove(HalfEdge *h);
    bool queueEmpty() const { return count == 0; }
    // The first event's vertex x and priority; the queue must not be empty.
    QueuePoint queueMinPoint();
    // Takes the first event's half-edge out of the queue; its vertex field
    // still names the vertex, whose reference passes to the caller. The
    // queue must not be empty.
    HalfEdge *queueExtractMin();

private:
    bool heapGrow();
    void heapSiftUp(int32_t index, QueueEntry entry);
    void heapSiftDown(int32_t index, QueueEntry entry);
    void heapRemoveAt(int32_t index);
    bool useBuckets();
    int32_t bucketOf(const HalfEdge *h);
    void bucketInsert(HalfEdge *h);
    void bucketRemove(HalfEdge *h);
    HalfEdge *firstInBuckets();

    RunMemory *memory = nullptr;
    float yMin = 0;
    float deltaY = 0;
    int32_t count = 0;
    // A four-way heap while every priority is NaN-free; from the first NaN
    // on, the bucket lists (event_queue.cpp).
    QueueEntry *heap = nullptr;
    int32_t heapCapacity = 0;
    uint64_t insertionOrder = 0;
    bool inBuckets = false;
    int32_t bucketCount = 0;
    HalfEdge *buckets = nullptr;
    int32_t minBucket = 0;
};

}  // namespace vor
