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
// answer_thresholds.cpp, rule_answers.h):
// - Threshold answers: a left half-edge whose upper site u has u.x < p.x
//   answers "right of it", a right half-edge with u.x >= p.x "not right of
//   it", by the test's first comparison, which is exact. Most half-edges
//   get a second threshold, in the other direction, beyond which the
//   test's later steps (the stored line, or the comparison of squares that
//   follows it) give the answer for every p.y up to the run's highest site;
//   a right half-edge whose stored line has a == 1 and b == 0 (sites of
//   equal height, mostly) answers "not right of it" for every site of a
//   search (a rule answer). These answers hold wherever the breakpoints
//   are.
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
// The right sentinel's hash slot is never written, so every search in the
// last x strip starts there. Where the line ends in a long run of rule
// answers (sites of equal height leave one: the right half-edges of a
// horizontal line, nested), each such walk would cross all of it; instead
// the line remembers that run as its rule tail, which the walks from the
// sentinel grow and pass whole, and an insertion into it of anything but
// a rule answer forgets. Its answers hold for every search whatever the
// line around them, so passing it lands where the walk would.
//
// The tree's upkeep (the summaries up from each change of the line, as far
// as they change, and the subtree sizes to the root) and its skips'
// descents cost more than scattered sites walk: kept from the first search,
// uniform input takes about five times as long. So it is built only once a
// window of searches walks long, and let go when what it passes no longer
// pays for its upkeep and its skips' work.
//
// A half-edge goes back to its pool as soon as it leaves the line. Hash
// slots that still name it carry the stamp it had when they were written,
// and read as empty from then on.
#include "beach_line.h"

#include "numerics.h"
#include "predicates.h"
#include "rule_answers.h"

#include <cmath>
#include <limits>

namespace vor {

namespace {
// Literal steps between two skip attempts of one search.
constexpr int32_t SKIP_GAP = 8;
// The tree is built when the searches of a window of TREE_WINDOW walk more
// than BUILD_WALK steps each on average (and, since the tree was last
// kept, more than BUILD_STEPS per half-edge of the line, what a build
// costs, doubled for every time it was let go), and kept while it passes
// more than KEEP_SKIPPED half-edges per search, CHANGE_UPKEEP per change of
// the line, and one per node its skips read or breakpoint they prove:
// below that its upkeep (the summaries up from each change, as far as they
// change) and its skips' own work cost more than the walks it saves. All
// in literal steps of a walk. The skips' work is counted, not priced per
// skip, because it ranges from a few nodes (long runs passed whole) to a
// descent that passes nothing (runs cut short by unproven arcs).
constexpr int64_t TREE_WINDOW = 256;
constexpr int64_t BUILD_WALK = 2048;
constexpr int64_t BUILD_STEPS = 64;
constexpr int64_t KEEP_SKIPPED = 1024;
constexpr int64_t CHANGE_UPKEEP = 16;
}  // namespace

bool BeachLine::beachInit(RunMemory &runMemory, const BeachSetup &setup) {
    memory = &runMemory;
    xMin = setup.xMin;
    deltaX = setup.deltaX;
    bottomSite = setup.bottomSite;
    skipPolicy = setup.policy;
    memory->poolInit(halfEdgePool, sizeof(HalfEdge));
    beachHashSize = 2 * setup.sqrtSiteCount;
    beachHash = static_cast<HashSlot *>(
        memory->allocate(static_cast<std::size_t>(beachHashSize) * sizeof(HashSlot)));
    if (beachHash == nullptr) return false;
    for (int32_t i = 0; i < beachHashSize; ++i) beachHash[i] = HashSlot{nullptr, 0};
    halfEdgeStamp = 0;
    lineLength = 0;
    memory->poolInit(skipPool, sizeof(SkipNode));
    treeActive = false;
    treeRoot = nullptr;
    windowSearches = windowSteps = walkedSinceTree = treeSkipped = treeChanges = treeSkipWork = 0;
    treeFailures = 0;
    beachHeight = 0;
    // Bounds are proven for finite sites only; others keep the plain walk.
    skipsAllowed = true;
    skipYMax = -std::numeric_limits<float>::infinity();
    skipAbsMax = 0;
    for (int32_t i = 0; i < setup.siteCount; ++i) {
        const Site &s = setup.sites[i];
        if (!std::isfinite(s.x) || !std::isfinite(s.y)) skipsAllowed = false;
        if (s.y > skipYMax) skipYMax = s.y;
        skipAbsMax = std::fmax(skipAbsMax, std::fmax(std::fabs(s.x), std::fabs(s.y)));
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
    ruleTail = rightEnd;
    ruleTailMark = 1;
    if (skipsAllowed && skipPolicy == SkipPolicy::Always) treeBuild(beachHeight);
    return true;
}

void BeachLine::release() {
    if (memory != nullptr) memory->release(beachHash);
    beachHash = nullptr;
    treeActive = false;
    treeRoot = nullptr;
}

void BeachLine::lastSiteEntered() {
    if (treeActive) treeRelease();
}

HalfEdge *BeachLine::halfEdgeCreate(Bisector *bisector, int8_t side) {
    auto *he = static_cast<HalfEdge *>(memory->poolTake(halfEdgePool));
    if (he == nullptr) return nullptr;
    he->bisector = bisector;
    he->side = side;

    he->live = true;
    he->stamp = ++halfEdgeStamp;
    he->queueNext = nullptr;
    he->vertex = nullptr;
    he->heapIndex = -1;
    he->skip = nullptr;
    he->ruleTailMark = 0;
    return he;
}

// The rule tail becomes empty: no half-edge carries the new mark (after
// 2^32 marks, none on the line carries any).
void BeachLine::ruleTailForget() {
    ruleTail = rightEnd;
    if (++ruleTailMark == 0) {
        for (HalfEdge *he = leftEnd; he != nullptr; he = he->right) he->ruleTailMark = 0;
        ruleTailMark = 1;
    }
}

void BeachLine::beachInsertAfter(HalfEdge *lb, HalfEdge *he) {
    he->left = lb;
    he->right = lb->right;
    lb->right->left = he;
    lb->right = he;
    ++lineLength;
    // Only after one of its half-edges does he land inside the rule tail.
    if (lb->ruleTailMark == ruleTailMark) {
        if (neverRightOf(he->bisector, he->side))
            he->ruleTailMark = ruleTailMark;
        else
            ruleTailForget();
    }
    if (treeActive) {
        treeAttach(he);
        ++treeChanges;
    }
}

HalfEdge *BeachLine::beachHashGet(int32_t b) {
    if (b < 0 || b >= beachHashSize) return nullptr;
    const HashSlot slot = beachHash[b];
    if (slot.halfEdge == nullptr) return nullptr;
    if (slot.halfEdge->live && slot.halfEdge->stamp == slot.stamp) return slot.halfEdge;
    // Off the line since the slot was written.
    beachHash[b] = HashSlot{nullptr, 0};
    return nullptr;
}

HalfEdge *BeachLine::beachLeftBound(const Site *p) {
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
        // From the right sentinel the walk crosses the rule tail first, every
        // answer "not right of"; it passes it whole, and while it walks on
        // from the tail's far end, each rule answer it crosses joins it.
        bool atTail = false;
        if (he == rightEnd && skipsAllowed) {
            he = ruleTail;
            atTail = true;
        }
        for (;;) {
            if (treeActive && sinceSkip >= SKIP_GAP) {
                HalfEdge *skipped = treeSkip(he, p, 0);
                if (skipped != he) atTail = false;
                he = skipped;
                sinceSkip = 0;
            }
            HalfEdge *next = he->left;
            ++steps;
            if (next == leftEnd || isRightOf(next, p)) {
                he = next;
                break;
            }
            if (atTail) {
                if (neverRightOf(next->bisector, next->side)) {
                    next->ruleTailMark = ruleTailMark;
                    ruleTail = next;
                } else {
                    atTail = false;
                }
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
void BeachLine::treeKeepOrLetGo(int32_t steps, double height) {
    windowSteps += steps;
    if (!treeActive) walkedSinceTree += steps;
    if (++windowSearches == TREE_WINDOW) {
        if (treeActive &&
            treeSkipped < KEEP_SKIPPED * TREE_WINDOW + CHANGE_UPKEEP * treeChanges + treeSkipWork) {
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
        treeSkipWork = 0;
    }
}

void BeachLine::beachDelete(HalfEdge *he) {
    if (treeActive) {
        treeDetach(he);
        ++treeChanges;
    }
    --lineLength;
    if (he == ruleTail) ruleTail = he->right;
    he->left->right = he->right;
    he->right->left = he->left;
    he->live = false;
    memory->poolGive(he, halfEdgePool);
}

Site *BeachLine::leftRegion(const HalfEdge *he) const {
    if (he->bisector == nullptr) return bottomSite;
    return he->side == SIDE_LEFT ? he->bisector->region[0] : he->bisector->region[1];
}

Site *BeachLine::rightRegion(const HalfEdge *he) const {
    if (he->bisector == nullptr) return bottomSite;
    return he->side == SIDE_LEFT ? he->bisector->region[1] : he->bisector->region[0];
}

}  // namespace vor
