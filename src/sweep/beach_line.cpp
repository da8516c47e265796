// The beach line: a doubly linked list of half-edges between two sentinels,
// with a hash of x strips that remembers where earlier searches ended.
//
// A search starts at the half-edge that its strip remembers and walks along
// the line. For scattered sites that walk is a few steps; on lines of sites
// it is long. Where breakpoints crowd within rounding distance of the site
// (lines jittered by an ulp), the right-of answer can change more than once
// along the line, so where the walk starts decides where it stops: a search
// may skip a half-edge only where its answer is proven, and none is yet.
//
// A half-edge goes back to its pool as soon as it leaves the line. Hash
// slots that still name it carry the stamp it had when they were written,
// and read as empty from then on.
#include "diagram_generator.h"
#include "numerics.h"

namespace vor {

bool DiagramGenerator::beachInit() {
    poolInit(halfEdgePool, sizeof(HalfEdge));
    beachHashSize = 2 * sqrtSiteCount;
    beachHash = static_cast<HashSlot *>(
        trackedAlloc(static_cast<std::size_t>(beachHashSize) * sizeof(HashSlot)));
    if (beachHash == nullptr) return false;
    for (int32_t i = 0; i < beachHashSize; ++i) beachHash[i] = HashSlot{nullptr, 0};
    halfEdgeStamp = 0;
    leftEnd = halfEdgeCreate(nullptr, SIDE_LEFT);
    if (leftEnd == nullptr) return false;
    rightEnd = halfEdgeCreate(nullptr, SIDE_LEFT);
    if (rightEnd == nullptr) return false;
    leftEnd->left = nullptr;
    leftEnd->right = rightEnd;
    rightEnd->left = leftEnd;
    rightEnd->right = nullptr;
    beachHash[0] = HashSlot{leftEnd, leftEnd->stamp};
    beachHash[beachHashSize - 1] = HashSlot{rightEnd, rightEnd->stamp};
    return true;
}

HalfEdge *DiagramGenerator::halfEdgeCreate(Bisector *bisector, int8_t side) {
    auto *he = static_cast<HalfEdge *>(poolTake(halfEdgePool));
    if (he == nullptr) return nullptr;
    he->bisector = bisector;
    he->side = side;

    he->live = true;
    he->stamp = ++halfEdgeStamp;
    he->queueNext = nullptr;
    he->vertex = nullptr;
    he->heapIndex = -1;
    return he;
}

void DiagramGenerator::beachInsertAfter(HalfEdge *lb, HalfEdge *he) {
    he->left = lb;
    he->right = lb->right;
    lb->right->left = he;
    lb->right = he;
}

HalfEdge *DiagramGenerator::beachHashGet(int32_t b) {
    if (b < 0 || b >= beachHashSize) return nullptr;
    const HashSlot slot = beachHash[b];
    if (slot.halfEdge == nullptr) return nullptr;
    if (slot.halfEdge->live && slot.halfEdge->stamp == slot.stamp) return slot.halfEdge;
    // Off the line since the slot was written.
    beachHash[b] = HashSlot{nullptr, 0};
    return nullptr;
}

HalfEdge *DiagramGenerator::beachLeftBound(const Site *p) {
    const int32_t b =
        tableIndex((double(p->x) - xMin) / deltaX * beachHashSize, beachHashSize);

    HalfEdge *he = beachHashGet(b);
    for (int32_t i = 1; he == nullptr; ++i) {
        he = beachHashGet(b - i);
        if (he == nullptr) he = beachHashGet(b + i);
    }

    // Walk to the half-edge immediately left of p.
    if (he == leftEnd || (he != rightEnd && isRightOf(he, p))) {
        do he = he->right;
        while (he != rightEnd && isRightOf(he, p));
        he = he->left;
    } else {
        do he = he->left;
        while (he != leftEnd && !isRightOf(he, p));
    }

    if (b > 0 && b < beachHashSize - 1) beachHash[b] = HashSlot{he, he->stamp};
    return he;
}

void DiagramGenerator::beachDelete(HalfEdge *he) {
    he->left->right = he->right;
    he->right->left = he->left;
    he->live = false;
    poolGive(he, halfEdgePool);
}

HalfEdge *DiagramGenerator::rightNeighbour(const HalfEdge *he) const { return he->right; }

HalfEdge *DiagramGenerator::leftNeighbour(const HalfEdge *he) const { return he->left; }

Site *DiagramGenerator::leftRegion(const HalfEdge *he) const {
    if (he->bisector == nullptr) return bottomSite;
    return he->side == SIDE_LEFT ? he->bisector->region[0] : he->bisector->region[1];
}

Site *DiagramGenerator::rightRegion(const HalfEdge *he) const {
    if (he->bisector == nullptr) return bottomSite;
    return he->side == SIDE_LEFT ? he->bisector->region[1] : he->bisector->region[0];
}

}  // namespace vor
