// The beach line: a doubly linked list of half-edges between two sentinels,
// with a hash of x strips that remembers where earlier searches ended, and
// a skip tree over it for runs whose searches grow long.
//
// A search starts at the half-edge that its strip remembers and walks along
// the line, one right-of test per half-edge, to the half-edge immediately
// left of the new site p. Its result is a function of its start and of
// those tests' answers: where breakpoints crowd within rounding distance of
// p (lines jittered by an ulp), the answers can change more than once along
// the line, and the start decides where the walk stops. So a search may
// pass a half-edge without its test only where the answer the test would
// compute is proven; it then continues the walk literally, and stops exactly
// where the walk would.
//
// The proof of a skip (beach_tree.cpp's treeSkip, breakpoint_bounds.cpp,
// answer_thresholds.cpp):
// - Threshold answers: a left half-edge whose upper site u has u.x < p.x
//   answers "right of it", a right half-edge with u.x >= p.x "not right of
//   it", by the test's first comparison, which is exact. Most half-edges
//   get a second threshold, in the other direction, beyond which the
//   test's later steps (the stored line, or the comparison of squares that
//   follows it) give the answer for every p.y up to the run's highest site.
//   These answers hold wherever the breakpoints are.
// - Band answers: for a half-edge of the near-horizontal kind (stored a not
//   1), past a height where its arc is wide enough ("fresh" before it), the
//   computed answer is the exact side of its exact breakpoint whenever p.x
//   is farther from it than a band derived, term by term, from the test's
//   roundings (rightOfBand); a fresh one, and every other kind, is passed
//   by its threshold answers only.
// - Order: each arc carries a height below which its two breakpoints are
//   proven in line order (orderedUntil: proven at the height the arc was
//   made, and the two can only meet at the top of the circle through the
//   three sites). A run of half-edges whose arcs are all below their
//   heights has its breakpoints in order, so a proof that one breakpoint
//   lies beyond p.x by more than the run's band proves it for every band
//   half-edge before it in the run. Threshold answers need no order, so a
//   run is kept in order only from the first band answer it relies on.
// Every skip therefore lands on a half-edge the walk would have reached
// with the same answers on the way, and the search's result, and with it
// every output bit, is the walk's. Non-finite sites keep the plain walk.
//
// The tree costs a path of summaries per change of the line, about as much
// as walking a few hundred half-edges, so it is built only once a window
// of searches walks long, and let go when it stops passing enough.
//
// A half-edge goes back to its pool as soon as it leaves the line. Hash
// slots that still name it carry the stamp it had when they were written,
// and read as empty from then on.
#include "diagram_generator.h"
#include "numerics.h"

#include <cmath>
#include <limits>

namespace vor {

namespace {
// Literal steps between two skip attempts of one search.
constexpr int32_t SKIP_GAP = 8;
// The tree is built when the searches of a window of TREE_WINDOW walk more
// than BUILD_WALK steps each on average (and, since the tree was last
// kept, more than BUILD_STEPS per half-edge of the line, what a build
// costs, doubled for every time it was let go), and kept
// while it passes more than KEEP_SKIPPED half-edges per search and
// CHANGE_UPKEEP per change of the line: below that its upkeep (a path of
// summaries per change) costs more than the walks it saves.
constexpr int64_t TREE_WINDOW = 256;
constexpr int64_t BUILD_WALK = 2048;
constexpr int64_t BUILD_STEPS = 64;
constexpr int64_t KEEP_SKIPPED = 1024;
constexpr int64_t CHANGE_UPKEEP = 256;
}  // namespace

bool DiagramGenerator::beachInit() {
    poolInit(halfEdgePool, sizeof(HalfEdge));
    beachHashSize = 2 * sqrtSiteCount;
    beachHash = static_cast<HashSlot *>(
        trackedAlloc(static_cast<std::size_t>(beachHashSize) * sizeof(HashSlot)));
    if (beachHash == nullptr) return false;
    for (int32_t i = 0; i < beachHashSize; ++i) beachHash[i] = HashSlot{nullptr, 0};
    halfEdgeStamp = 0;
    poolInit(skipPool, sizeof(SkipNode));
    treeActive = false;
    treeRoot = nullptr;
    // Bounds are proven for finite sites only; others keep the plain walk.
    skipsAllowed = true;
    skipYMax = -std::numeric_limits<float>::infinity();
    skipAbsMax = 0;
    for (int32_t i = 0; i < siteCount; ++i) {
        if (!std::isfinite(sites[i].x) || !std::isfinite(sites[i].y)) skipsAllowed = false;
        if (sites[i].y > skipYMax) skipYMax = sites[i].y;
        skipAbsMax = std::fmax(skipAbsMax, std::fmax(std::fabs(sites[i].x), std::fabs(sites[i].y)));
    }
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
    if (skipsAllowed && skipPolicy == SkipPolicy::Always) treeBuild(beachHeight);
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
    he->skip = nullptr;
    return he;
}

void DiagramGenerator::beachInsertAfter(HalfEdge *lb, HalfEdge *he) {
    he->left = lb;
    he->right = lb->right;
    lb->right->left = he;
    lb->right = he;
    ++lineLength;
    if (treeActive) {
        treeAttach(he);
        ++treeChanges;
    }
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

    // Walk to the half-edge immediately left of p: move right while the
    // next half-edge is left of p, or left until one is. With the skip tree
    // kept, a search first passes what the tree proves the walk would pass,
    // and again after every SKIP_GAP literal steps.
    int32_t steps = 0;
    int32_t sinceSkip = SKIP_GAP;
    if (he == leftEnd || (he != rightEnd && isRightOf(he, p))) {
        for (;;) {
            if (treeActive && sinceSkip >= SKIP_GAP) {
                he = treeSkip(he, p, 1);
                sinceSkip = 0;
            }
            HalfEdge *next = he->right;
            if (next == rightEnd || !isRightOf(next, p)) break;
            he = next;
            ++sinceSkip;
            ++steps;
        }
    } else {
        for (;;) {
            if (treeActive && sinceSkip >= SKIP_GAP) {
                he = treeSkip(he, p, 0);
                sinceSkip = 0;
            }
            HalfEdge *next = he->left;
            ++steps;
            if (next == leftEnd || isRightOf(next, p)) {
                he = next;
                break;
            }
            he = next;
            ++sinceSkip;
        }
    }
    if (skipPolicy == SkipPolicy::WhenEarned && skipsAllowed) treeKeepOrLetGo(steps, p->y);

    if (b > 0 && b < beachHashSize - 1) beachHash[b] = HashSlot{he, he->stamp};
    return he;
}

// The tree's economics, once per search: count the walk, and at the end of
// each window build the tree, keep it or let it go.
void DiagramGenerator::treeKeepOrLetGo(int32_t steps, double height) {
    windowSteps += steps;
    if (!treeActive) walkedSinceTree += steps;
    if (++windowSearches == TREE_WINDOW) {
        if (treeActive &&
            treeSkipped < KEEP_SKIPPED * TREE_WINDOW + CHANGE_UPKEEP * treeChanges) {
            treeRelease();
            walkedSinceTree = 0;
            if (treeFailures < 20) ++treeFailures;
        } else if (!treeActive && windowSteps > BUILD_WALK * TREE_WINDOW &&
                   walkedSinceTree > (BUILD_STEPS << treeFailures) * lineLength) {
            treeBuild(height);
        }
        windowSearches = 0;
        windowSteps = 0;
        treeSkipped = 0;
        treeChanges = 0;
    }
}

void DiagramGenerator::beachDelete(HalfEdge *he) {
    if (treeActive) {
        treeDetach(he);
        ++treeChanges;
    }
    --lineLength;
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
