// The beach line: a doubly linked list of half-edges between two sentinels,
// with a hash of x strips that remembers where earlier searches ended.
// Half-edges taken off the line go back to their pool lazily, when a search
// meets them in the hash.
#include "diagram_generator.h"
#include "numerics.h"

namespace vor {

bool DiagramGenerator::beachInit() {
    poolInit(halfEdgePool, sizeof(HalfEdge));
    beachHashSize = 2 * sqrtSiteCount;
    beachHash = static_cast<HalfEdge **>(
        trackedAlloc(static_cast<std::size_t>(beachHashSize) * sizeof(HalfEdge *)));
    if (beachHash == nullptr) return false;
    for (int32_t i = 0; i < beachHashSize; ++i) beachHash[i] = nullptr;
    leftEnd = halfEdgeCreate(nullptr, SIDE_LEFT);
    if (leftEnd == nullptr) return false;
    rightEnd = halfEdgeCreate(nullptr, SIDE_LEFT);
    if (rightEnd == nullptr) return false;
    leftEnd->left = nullptr;
    leftEnd->right = rightEnd;
    rightEnd->left = leftEnd;
    rightEnd->right = nullptr;
    beachHash[0] = leftEnd;
    beachHash[beachHashSize - 1] = rightEnd;
    return true;
}

HalfEdge *DiagramGenerator::halfEdgeCreate(Bisector *bisector, int8_t side) {
    auto *he = static_cast<HalfEdge *>(poolTake(halfEdgePool));
    if (he == nullptr) return nullptr;
    he->bisector = bisector;
    he->side = side;
    he->deleted = false;
    he->queueNext = nullptr;
    he->vertex = nullptr;
    he->hashRefCount = 0;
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
    HalfEdge *he = beachHash[b];
    if (he == nullptr || !he->deleted) return he;
    // Off the line since the slot was written: purge it now.
    beachHash[b] = nullptr;
    if (--he->hashRefCount == 0) poolGive(he, halfEdgePool);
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

    if (he == leftEnd || (he != rightEnd && isRightOf(he, p))) {
        do {
            he = he->right;
        } while (he != rightEnd && isRightOf(he, p));
        he = he->left;
    } else {
        do {
            he = he->left;
        } while (he != leftEnd && !isRightOf(he, p));
    }

    if (b > 0 && b < beachHashSize - 1) {
        if (beachHash[b] != nullptr) --beachHash[b]->hashRefCount;
        beachHash[b] = he;
        ++he->hashRefCount;
    }
    return he;
}

void DiagramGenerator::beachDelete(HalfEdge *he) {
    he->left->right = he->right;
    he->right->left = he->left;
    he->deleted = true;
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
