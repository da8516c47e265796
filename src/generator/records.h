// Plain records of one run. They carry no behaviour: every operation on them
// is a member of DiagramGenerator.
#pragma once

#include <cstdint>

namespace vor {

constexpr int8_t SIDE_LEFT = 0;
constexpr int8_t SIDE_RIGHT = 1;

// An input site or a Voronoi vertex. While free in a pool its first
// pointer-sized bytes hold the pool's link.
struct Site {
    float x;
    float y;
    int32_t refCount;
};

// The line a*x + b*y = c through the midpoint of region[0] and region[1];
// after construction a == 1 or b == 1. region[1] is the upper site.
struct Bisector {
    Site *endpoint[2];  // indexed by side; null while that end is open
    Site *region[2];
    float a;
    float b;
    float c;
};

// One element of the beach line, also threaded into at most one bucket of
// the event queue. The sentinels have a null bisector.
struct HalfEdge {
    // The event-queue fields come first: an insertion walks a bucket
    // reading only these, one cache line per half-edge.
    HalfEdge *queueNext;  // next half-edge in the same queue bucket
    Site *vertex;  // the queued circle event's vertex, or null
    float eventY;
    int32_t hashRefCount;  // beach-line hash slots that point here
    HalfEdge *left;
    HalfEdge *right;
    Bisector *bisector;
    int8_t side;
    // Set once the half-edge is off the beach line. A flag rather than a
    // magic pointer in `bisector`: it is never dereferenced by mistake and
    // needs no integer-to-pointer cast.
    bool deleted;
};

// A free list of equal-sized nodes.
struct NodePool {
    void *freeHead;
    int32_t nodeSize;
};

// One entry of the chunk registry; the sentinel has null memory.
struct ChunkRecord {
    void *memory;
    ChunkRecord *next;
};

// One emitted segment; next is the segment emitted just before it.
struct OutputSegment {
    float x1;
    float y1;
    float x2;
    float y2;
    OutputSegment *next;
};

// The point that the event queue reports as its minimum.
struct QueuePoint {
    float x;
    float y;
};

}  // namespace vor
