// Plain records of one run. They carry no behaviour: the run's owners
// (DiagramGenerator, BeachLine, EventQueue, OutputList, TopologyRecord,
// RunMemory) operate on them.
#pragma once

#include <cstdint>

namespace vor {

constexpr int8_t SIDE_LEFT = 0;
constexpr int8_t SIDE_RIGHT = 1;

// An input site or a Voronoi vertex. While free in a pool its first
// pointer-sized bytes hold the pool's link.
struct Site {
    Site() = default;
    // {x, y, n} sets the reference count, with no braces round the union.
    constexpr Site(float x, float y, int32_t refCount) : x(x), y(y), refCount(refCount) {}

    float x;
    float y;
    union {
        // The sweep's references to the record, for its pool.
        int32_t refCount;
        // Before the sweep: where the site was in the input. The sort moves
        // whole records, so the index travels with its site at no cost in
        // memory; the sweep's counts start at 0 once it has been read.
        int32_t inputIndex;
    };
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

// One element of the beach line. The sentinels have a null bisector. While
// free in its pool the first pointer-sized bytes hold the pool's link, so the
// fields that a stale hash slot still reads (stamp, live) come later.
struct HalfEdge {
    HalfEdge *left;
    HalfEdge *right;
    Bisector *bisector;
    Site *vertex;  // the queued circle event's vertex, or null
    // Link of the bucket lists, which the queue uses only once a NaN
    // priority has made its order depend on the lists themselves.
    HalfEdge *queueNext;
    uint64_t stamp;  // new for every half-edge a run makes
    uint64_t queueOrder;  // when its event was queued: later ones first on ties
    float eventY;
    int32_t heapIndex;  // position in the event heap; -1 when not in it
    int8_t side;
    bool live;  // on the line (or a sentinel)
    uint32_t ruleTailMark;  // the line's ruleTailMark while in its rule tail
    struct SkipNode *skip;  // its place in the skip tree, while the tree is kept
};

// What a subtree of the skip tree holds, for deciding in one look whether a
// search may pass all of it (beach_tree.cpp). "Band" half-edges are those
// whose right-of answer is proven outside a band around their breakpoint;
// every half-edge may also be passed where its answer follows from p.x
// alone (answer_thresholds.h), the others only there. Every field is a
// highest value (lowest ones are kept negated, which is exact), so that
// merging two is one max per field; over no half-edge a field is
// -infinity.
struct SkipSummary {
    double negMinArcLeft;  // smallest proven-order height of the arcs left of each
    double maxFresh;       // band half-edges: highest freshBelow
    double maxErrorStatic;
    double maxErrorSlope;
    double negMinUx, maxUx, negMinUy, maxUy;  // band half-edges' upper sites
    double maxPassRight;       // other half-edges: highest passRight
    double negMinPassLeft;     // other half-edges: lowest passLeft
    double maxPassRightAll;    // the same over all half-edges, band ones too
    double negMinPassLeftAll;
};

// A half-edge's node in the skip tree: a treap in line order. own is the
// summary of the half-edge alone. The size is kept apart from the summary:
// it changes on every level above a change, where the summary mostly stops
// changing a few levels up.
struct SkipNode {
    HalfEdge *parent;
    HalfEdge *child[2];
    uint64_t priority;
    int64_t size;  // half-edges in the subtree
    SkipSummary own;
    SkipSummary sum;
};

// A beach-line hash slot: a half-edge and its stamp when the slot was
// written. A slot whose half-edge has left the line since (and may have
// been made anew from the same node) reads as empty.
struct HashSlot {
    HalfEdge *halfEdge;
    uint64_t stamp;
};

// One queued circle event in the heap: its priority (eventY, then vertex
// x) as one order-preserving integer, so that sifting mostly reads only the
// heap array. Equal priorities are rare, and only then is the half-edge's
// queueOrder read: the later insertion comes first.
struct QueueEntry {
    uint64_t key;
    HalfEdge *halfEdge;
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

// The header of a block of emitted segments. The block's storage follows
// the header: four floats per segment (x1, y1, x2, y2), in the order they
// were emitted. `previous` is the block filled before this one.
struct OutputBlock {
    OutputBlock *previous;
    int32_t count;
    int32_t capacity;
};

// The point that the event queue reports as its minimum.
struct QueuePoint {
    float x;
    float y;
};

}  // namespace vor
