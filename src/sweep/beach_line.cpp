// The beach line: a doubly linked list of half-edges between two sentinels,
// with a hash of x strips that remembers where earlier searches ended.
//
// A search starts at the half-edge that its strip remembers and walks along
// the line. For scattered sites that walk is a few steps. Sites sharing one
// x, lying on a few vertical lines or at the ends of the x range make the
// walks long: the walks have a budget, every search adds WALK_ALLOWANCE
// steps to it, and the first walk that would overdraw it builds a search
// tree over the line (beach_tree.cpp). From then on the tree is kept up to
// date and takes over every walk longer than WALK_LIMIT steps.
//
// Where the right-of test changes its answer once along the line, the walk
// and the tree find the same half-edge. Rounding can make it change more
// than once where many breakpoints crowd within rounding distance of the
// site, and then where a walk starts decides where it ends. The tree's
// answer is therefore checked against the stretch of WALK_CHECK half-edges
// before it that the walk would have crossed, and the walk itself finishes
// the search when the check fails. A change of answer further away is not
// seen: with a smaller allowance, circles, parabolas and very thin strips of
// 25 000 to 100 000 sites built the tree and came out with other bits than
// the walk gives. The allowance is set so that only walks that average about
// a thousand steps (sites on a few vertical lines) build it, and the
// differential tests check these families at those sizes. Runs with
// coordinates beyond 2^60 (whose bisectors overflow), NaN or infinities
// never build it: there the walk's results are kept whatever the cost.
//
// A half-edge goes back to its pool as soon as it leaves the line. Hash
// slots that still name it carry the stamp it had when they were written,
// and read as empty from then on.
#include "diagram_generator.h"
#include "numerics.h"

namespace vor {

namespace {
constexpr int64_t WALK_BUDGET_START = 4096;
constexpr int64_t WALK_ALLOWANCE = 1024;
constexpr int64_t WALK_LIMIT = 24;
constexpr int64_t WALK_CHECK = 256;
constexpr int64_t UNLIMITED = INT64_MAX / 2;
}  // namespace

bool DiagramGenerator::beachInit() {
    poolInit(halfEdgePool, sizeof(HalfEdge));
    beachHashSize = 2 * sqrtSiteCount;
    beachHash = static_cast<HashSlot *>(
        trackedAlloc(static_cast<std::size_t>(beachHashSize) * sizeof(HashSlot)));
    if (beachHash == nullptr) return false;
    for (int32_t i = 0; i < beachHashSize; ++i) beachHash[i] = HashSlot{nullptr, 0};
    walkBudget = sitesModerate ? WALK_BUDGET_START : UNLIMITED;
    treeActive = false;
    treeRoot = nullptr;
    treeSeed = 0;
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
    he->treeParent = nullptr;
    he->treeChild[0] = nullptr;
    he->treeChild[1] = nullptr;
    // Any well-mixed sequence balances the tree; this one needs no state
    // beyond the run.
    uint32_t z = ++treeSeed * 0x9E3779B9u;
    z ^= z >> 16;
    z *= 0x85EBCA6Bu;
    z ^= z >> 13;
    he->treePriority = z;
    return he;
}

void DiagramGenerator::beachInsertAfter(HalfEdge *lb, HalfEdge *he) {
    he->left = lb;
    he->right = lb->right;
    lb->right->left = he;
    lb->right = he;
    if (treeActive) treeInsertAfter(lb, he);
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

HalfEdge *DiagramGenerator::beachWalk(HalfEdge *start, const Site *p) {
    if (sitesModerate) walkBudget += WALK_ALLOWANCE;
    const int64_t limit = treeActive ? WALK_LIMIT : walkBudget;
    int64_t steps = 0;
    HalfEdge *he = start;
    const bool rightward = he == leftEnd || (he != rightEnd && isRightOf(he, p));
    if (rightward) {
        do {
            he = he->right;
            if (++steps > limit) break;
        } while (he != rightEnd && isRightOf(he, p));
        he = he->left;
    } else {
        do {
            he = he->left;
            if (++steps > limit) break;
        } while (he != leftEnd && !isRightOf(he, p));
    }
    if (!treeActive) walkBudget -= steps;
    if (steps <= limit) return he;
    if (!treeActive) treeBuild();

    // The tree finds where the right-of answer changes. The walk stops at
    // the first change after its start; rounding can make the answer change
    // more than once where the line's arcs crowd together. So the stretch
    // of the line that the walk would have crossed just before the tree's
    // answer is checked: if the answer changes there too, the walk is
    // finished the long way, exactly as it would have gone.
    HalfEdge *found = treeLeftBound(p);
    if (rightward) {
        // Everything after the walk's last step up to `found` must be right
        // of p; `he` is the last half-edge the walk found right of p.
        if (found == he) return found;
        if (!treeBefore(he, found)) return finishWalk(he, p, true);
        HalfEdge *x = found;
        for (int64_t i = 0; i < WALK_CHECK && x != he; ++i, x = x->left)
            if (!isRightOf(x, p)) return finishWalk(he, p, true);
    } else {
        // Everything after `found` up to `he`, where the walk was about to
        // look next, must be left of p.
        if (found == he) return found;
        if (!treeBefore(found, he)) return finishWalk(he, p, false);
        HalfEdge *x = found->right;
        for (int64_t i = 0; i < WALK_CHECK && x != he->right; ++i, x = x->right)
            if (isRightOf(x, p)) return finishWalk(he, p, false);
    }
    return found;
}

HalfEdge *DiagramGenerator::finishWalk(HalfEdge *he, const Site *p, bool rightward) {
    if (rightward) {
        while (he != rightEnd && isRightOf(he, p)) he = he->right;
        return he->left;
    }
    while (he != leftEnd && !isRightOf(he, p)) he = he->left;
    return he;
}

HalfEdge *DiagramGenerator::beachLeftBound(const Site *p) {
    const int32_t b =
        tableIndex((double(p->x) - xMin) / deltaX * beachHashSize, beachHashSize);

    HalfEdge *he = beachHashGet(b);
    for (int32_t i = 1; he == nullptr; ++i) {
        he = beachHashGet(b - i);
        if (he == nullptr) he = beachHashGet(b + i);
    }

    he = beachWalk(he, p);

    if (b > 0 && b < beachHashSize - 1) beachHash[b] = HashSlot{he, he->stamp};
    return he;
}

void DiagramGenerator::beachDelete(HalfEdge *he) {
    if (treeActive) treeRemove(he);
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
