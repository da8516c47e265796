// The skip tree: a treap over the beach line (in order, the line from left
// to right; the sentinels stay outside) whose subtrees summarise what a
// search needs to pass them without evaluating the right-of test.
//
// Each node keeps the summary of its half-edge alone: the proven-order
// height of the arc left of it (breakpoint_bounds.h: below that height the
// left neighbour's breakpoint is proven left of this one's), its answer
// thresholds (answer_thresholds.h), and, for the near-horizontal kind, its
// band bounds. A node changes only when the half-edge is made, removed, or
// the arc left of it is remade, so every summary is a static key refreshed
// up the path, as far as it changes.
#include <cmath>
#include <cstring>
#include <limits>

#include "answer_thresholds.h"
#include "beach_line.h"
#include "breakpoint_bounds.h"

namespace vor {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// Pieces of one skip: single nodes and whole subtrees, in line order. Past
// this many the skip stops where it is (it still proves what it passes).
constexpr int MAX_PIECES = 96;
// Subtrees opened at once while taking a run; deeper, the skip stops there.
constexpr int MAX_DEPTH = 96;

uint64_t mix(uint64_t z) {
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

SkipSummary emptySummary() {
    return SkipSummary{-INF, -INF, 0, 0, -INF, -INF, -INF, -INF, -INF, -INF, -INF, -INF};
}

// One select per field (a max instruction, no branch): a merge runs on
// every level of every refresh, and its comparisons are as good as random.
double higher(double a, double b) { return a > b ? a : b; }

void merge(SkipSummary &into, const SkipSummary &s) {
    into.negMinArcLeft = higher(s.negMinArcLeft, into.negMinArcLeft);
    into.maxFresh = higher(s.maxFresh, into.maxFresh);
    into.maxErrorStatic = higher(s.maxErrorStatic, into.maxErrorStatic);
    into.maxErrorSlope = higher(s.maxErrorSlope, into.maxErrorSlope);
    into.negMinUx = higher(s.negMinUx, into.negMinUx);
    into.maxUx = higher(s.maxUx, into.maxUx);
    into.negMinUy = higher(s.negMinUy, into.negMinUy);
    into.maxUy = higher(s.maxUy, into.maxUy);
    into.maxPassRight = higher(s.maxPassRight, into.maxPassRight);
    into.negMinPassLeft = higher(s.negMinPassLeft, into.negMinPassLeft);
    into.maxPassRightAll = higher(s.maxPassRightAll, into.maxPassRightAll);
    into.negMinPassLeftAll = higher(s.negMinPassLeftAll, into.negMinPassLeftAll);
}

bool sameSummary(const SkipSummary &a, const SkipSummary &b) {
    return a.negMinArcLeft == b.negMinArcLeft && a.maxFresh == b.maxFresh &&
           a.maxErrorStatic == b.maxErrorStatic && a.maxErrorSlope == b.maxErrorSlope &&
           a.negMinUx == b.negMinUx && a.maxUx == b.maxUx && a.negMinUy == b.negMinUy &&
           a.maxUy == b.maxUy && a.maxPassRight == b.maxPassRight &&
           a.negMinPassLeft == b.negMinPassLeft && a.maxPassRightAll == b.maxPassRightAll &&
           a.negMinPassLeftAll == b.negMinPassLeftAll;
}

// Whether a search for p moving in direction dir (1: right, 0: left) may
// pass every half-edge summarised in s, and how. Moving right it needs each
// one's answer "right of it": p.x above every passRight, or, for band
// half-edges, p.y past their fresh height and the band proof to come, the
// others still by their passRight. Moving left, the mirror: answers "not
// right", p.x at or below passLeft. The band needs the arc left of each
// half-edge in proven order, so that the breakpoints passed are in line
// order (one arc more than needed: the one beyond the run's far end moving
// left, the one before its first half-edge moving right); where ordered is
// asked for (the run already holds band half-edges), so does every pass.
// Over no half-edge a threshold is an infinity on the passing side.
enum class Pass { No, ByThresholds, WithBand };

Pass passable(const SkipSummary &s, const Site *p, int dir, bool ordered) {
    const bool inOrder = -s.negMinArcLeft > p->y;
    if (ordered && !inOrder) return Pass::No;
    const double x = p->x;
    if (dir == 1 ? x > s.maxPassRightAll : x <= -s.negMinPassLeftAll) return Pass::ByThresholds;
    const bool others = dir == 1 ? x > s.maxPassRight : x <= -s.negMinPassLeft;
    if (!others || s.maxFresh > p->y || s.maxFresh == -INF || !inOrder) return Pass::No;
    return Pass::WithBand;
}

struct Piece {
    HalfEdge *he;
    bool wholeSubtree;
};

// Checks the subtree at t, children first; counts its nodes into seen.
const char *subtreeFault(const HalfEdge *t, int64_t &seen) {
    SkipSummary sum = t->skip->own;
    int64_t size = 1;
    for (const HalfEdge *c : t->skip->child) {
        if (c == nullptr) continue;
        if (c->skip->parent != t) return "a child's parent link";
        if (c->skip->priority > t->skip->priority) return "priority order";
        if (const char *fault = subtreeFault(c, seen)) return fault;
        merge(sum, c->skip->sum);
        size += c->skip->size;
    }
    ++seen;
    if (std::memcmp(&sum, &t->skip->sum, sizeof sum) != 0) return "a stale summary";
    if (size != t->skip->size) return "a stale size";
    return nullptr;
}

}  // namespace

bool BeachLine::treeNodeInit(HalfEdge *he) {
    auto *n = static_cast<SkipNode *>(memory->poolTake(skipPool));
    if (n == nullptr) return false;
    n->parent = nullptr;
    n->child[0] = n->child[1] = nullptr;
    n->priority = mix(he->stamp);
    n->size = 1;
    // The arc's height comes with treeSetArc; until then, never passed.
    SkipSummary &own = n->own;
    own = emptySummary();
    own.negMinArcLeft = INF;
    const Site *u = he->bisector->region[1];
    const AnswerThresholds t =
        answerThresholds(he->bisector, he->side, SiteExtent{skipYMax, skipAbsMax});
    own.maxPassRightAll = t.passRight;
    own.negMinPassLeftAll = -t.passLeft;
    const RightOfBounds b = rightOfBounds(he->bisector);
    if (b.valid) {
        own.maxFresh = b.freshBelow;
        own.maxErrorStatic = b.errorStatic;
        own.maxErrorSlope = b.errorSlope;
        own.negMinUx = -double(u->x);
        own.maxUx = u->x;
        own.negMinUy = -double(u->y);
        own.maxUy = u->y;
    } else {
        own.maxPassRight = t.passRight;
        own.negMinPassLeft = -t.passLeft;
    }
    n->sum = own;
    he->skip = n;
    return true;
}

void BeachLine::treeRefresh(HalfEdge *he) {
    SkipNode &n = *he->skip;
    n.sum = n.own;
    n.size = 1;
    for (HalfEdge *c : n.child)
        if (c != nullptr) {
            merge(n.sum, c->skip->sum);
            n.size += c->skip->size;
        }
}

const char *BeachLine::treeFault() const {
    if (!treeActive) return nullptr;
    if (treeRoot != nullptr && treeRoot->skip->parent != nullptr) return "the root's parent link";
    // In line order: each half-edge's successor in the treap is its right
    // neighbour.
    for (HalfEdge *he = leftEnd->right; he != rightEnd; he = he->right) {
        if (he->skip == nullptr) return "a half-edge outside the tree";
        const HalfEdge *next = he->skip->child[1];
        if (next != nullptr) {
            while (next->skip->child[0] != nullptr) next = next->skip->child[0];
        } else {
            const HalfEdge *x = he;
            next = x->skip->parent;
            while (next != nullptr && next->skip->child[1] == x) {
                x = next;
                next = x->skip->parent;
            }
        }
        if ((next == nullptr ? rightEnd : next) != he->right) return "the line's order";
    }
    int64_t seen = 0;
    if (treeRoot != nullptr)
        if (const char *fault = subtreeFault(treeRoot, seen)) return fault;
    return seen == lineLength ? nullptr : "the node count";
}

// The arc between neighbours a and b gets its proven-order height at the
// sweep's current height, kept by b; the sentinels' arcs are never passed.
void BeachLine::treeSetArc(HalfEdge *a, HalfEdge *b) {
    if (b == rightEnd) return;
    b->skip->own.negMinArcLeft =
        a == leftEnd
            ? INF
            : -orderedUntil(a->bisector, a->side, b->bisector, b->side, beachHeight);
}

// Summaries up from two neighbours a (left) and b (right) whose own values
// or subtrees changed, or from a alone (b == a); one of two neighbours is an
// ancestor of the other. Above both, a summary that comes out unchanged
// leaves every one above it unchanged, and only the sizes above it still
// change: by sizeChange, the half-edges that joined (1) or left (-1) the
// subtrees of a and b.
void BeachLine::treeRefreshUp(HalfEdge *a, HalfEdge *b, int sizeChange) {
    if (a == rightEnd || a == leftEnd) a = b;
    if (b == rightEnd || b == leftEnd) b = a;
    if (a == rightEnd || a == leftEnd || a == nullptr) return;
    // a's right neighbour is in a's right subtree when it has one, and an
    // ancestor of a otherwise.
    const bool bAbove = a == b || a->skip->child[1] == nullptr;
    HalfEdge *lower = bAbove ? a : b;
    HalfEdge *upper = bAbove ? b : a;
    bool passedUpper = false;
    HalfEdge *x = lower;
    for (; x != nullptr; x = x->skip->parent) {
        const SkipSummary before = x->skip->sum;
        treeRefresh(x);
        if (x == upper) passedUpper = true;
        if (passedUpper && x != upper && sameSummary(before, x->skip->sum)) break;
    }
    if (x != nullptr)
        for (x = x->skip->parent; x != nullptr; x = x->skip->parent) x->skip->size += sizeChange;
}

void BeachLine::treeBuild(double height) {
    beachHeight = height;
    for (HalfEdge *he = leftEnd->right; he != rightEnd; he = he->right)
        if (!treeNodeInit(he)) return;  // the run is abandoned; keep walking
    for (HalfEdge *he = leftEnd; he != rightEnd; he = he->right) treeSetArc(he, he->right);
    // Cartesian tree of the line in one pass: the right spine is the path
    // from the newest node up; each node takes the spine nodes of lower
    // priority as its left subtree.
    treeRoot = nullptr;
    HalfEdge *spine = nullptr;
    for (HalfEdge *he = leftEnd->right; he != rightEnd; he = he->right) {
        HalfEdge *below = nullptr;
        while (spine != nullptr && spine->skip->priority < he->skip->priority) {
            below = spine;
            treeRefresh(below);
            spine = spine->skip->parent;
        }
        he->skip->child[0] = below;
        if (below != nullptr) below->skip->parent = he;
        he->skip->parent = spine;
        if (spine != nullptr)
            spine->skip->child[1] = he;
        else
            treeRoot = he;
        spine = he;
    }
    for (; spine != nullptr; spine = spine->skip->parent) treeRefresh(spine);
    treeActive = true;
    treeSkipped = 0;
}

// The tree stops being kept (its nodes go back to their pool); searches
// walk again until the walks earn it anew.
void BeachLine::treeRelease() {
    for (HalfEdge *he = leftEnd->right; he != rightEnd; he = he->right) {
        if (he->skip != nullptr) memory->poolGive(he->skip, skipPool);
        he->skip = nullptr;
    }
    treeRoot = nullptr;
    treeActive = false;
}

void BeachLine::treeRotateUp(HalfEdge *he) {
    HalfEdge *parent = he->skip->parent;
    HalfEdge *grand = parent->skip->parent;
    const int side = parent->skip->child[1] == he ? 1 : 0;
    HalfEdge *inner = he->skip->child[1 - side];
    parent->skip->child[side] = inner;
    if (inner != nullptr) inner->skip->parent = parent;
    he->skip->child[1 - side] = parent;
    parent->skip->parent = he;
    he->skip->parent = grand;
    if (grand == nullptr)
        treeRoot = he;
    else
        grand->skip->child[grand->skip->child[1] == parent ? 1 : 0] = he;
    treeRefresh(parent);
    treeRefresh(he);
}

// he is already on the line; it goes into the tree right after its left
// neighbour: as that one's right child when it has none, otherwise as the
// left child of he's right neighbour (the leftmost node of that subtree).
void BeachLine::treeAttach(HalfEdge *he) {
    if (!treeNodeInit(he)) {
        treeActive = false;  // the run is abandoned; keep walking
        return;
    }
    HalfEdge *lb = he->left;
    HalfEdge *next = he->right;
    if (treeRoot == nullptr) {
        treeRoot = he;
    } else if (lb != leftEnd && lb->skip->child[1] == nullptr) {
        lb->skip->child[1] = he;
        he->skip->parent = lb;
    } else {
        next->skip->child[0] = he;
        he->skip->parent = next;
    }
    treeSetArc(lb, he);
    treeSetArc(he, next);
    while (he->skip->parent != nullptr && he->skip->parent->skip->priority < he->skip->priority)
        treeRotateUp(he);
    treeRefreshUp(he, next, 1);
}

// Before he leaves the line: out of the tree, and its neighbours' new arc.
void BeachLine::treeDetach(HalfEdge *he) {
    for (;;) {
        HalfEdge *l = he->skip->child[0];
        HalfEdge *r = he->skip->child[1];
        if (l == nullptr && r == nullptr) break;
        treeRotateUp(r == nullptr || (l != nullptr && l->skip->priority > r->skip->priority) ? l
                                                                                            : r);
    }
    HalfEdge *parent = he->skip->parent;
    if (parent == nullptr)
        treeRoot = nullptr;
    else
        parent->skip->child[parent->skip->child[1] == he ? 1 : 0] = nullptr;
    memory->poolGive(he->skip, skipPool);
    he->skip = nullptr;
    // A leaf's parent is its neighbour on the line, so the two changed
    // nodes are neighbours once he is gone.
    HalfEdge *rb = he->right;
    treeSetArc(he->left, rb);
    treeRefreshUp(parent == nullptr ? rb : parent, rb, -1);
}

// The farthest half-edge beyond `from`, in direction dir, up to which every
// right-of answer for p is proven to be what the walk would compute:
// "right of" moving right (dir 1), "not right of" moving left (dir 0).
// Returns `from` where nothing is proven.
//
// The proof. The passable run beyond `from` (first pass) is made of pieces
// passed by thresholds, whose every half-edge answers as its thresholds say
// (answer_thresholds.h: p.x against values fixed when the half-edge was
// made, for any p.y from its upper site's up to the run's highest), and
// pieces passed with the band, whose band half-edges answer the exact side
// of their breakpoint when p.x is farther from it than the run's band
// (rightOfBand bounds them all from those pieces' extremes) and whose other
// half-edges answer by their thresholds. From the first piece passed with
// the band on, the run has its breakpoints in order at p.y: each arc there
// is below its proven-order height. The second pass finds a half-edge j of
// the run whose exact breakpoint is proven beyond p.x by more than the
// band; the band breakpoints before j lie no farther than j's (they are
// all in the ordered part, or j is before it and there are none), so each
// of those computes the same answer as the walk would, and so does j. A
// run without pieces passed with the band is passed whole: its answers
// need no breakpoint, and so no order either.
HalfEdge *BeachLine::treeSkip(HalfEdge *from, const Site *p, int dir) {
    if (!(p->y <= skipYMax)) return from;
    Piece pieces[MAX_PIECES];
    int count = 0;
    SkipSummary run = emptySummary();
    int64_t runSize = 0;  // half-edges in the pieces, for the tree's accounting

    // Takes whole passable subtrees and single passable nodes in line order
    // until the first half-edge that is not passable. Only pieces that need
    // the band proof bring their band extremes into the run. Every summary
    // looked at counts as the skip's work, as do every step up and every
    // breakpoint proven.
    auto pass = [&](const SkipSummary &s) {
        ++treeSkipWork;
        return passable(s, p, dir, run.maxFresh != -INF);
    };
    auto add = [&](HalfEdge *he, const SkipSummary &s, Pass how, bool wholeSubtree) {
        if (how == Pass::WithBand) merge(run, s);
        runSize += wholeSubtree ? he->skip->size : 1;
        pieces[count++] = Piece{he, wholeSubtree};
    };
    auto takeNode = [&](HalfEdge *he) {
        if (count == MAX_PIECES) return false;
        const SkipSummary &own = he->skip->own;
        const Pass how = pass(own);
        if (how == Pass::No) return false;
        add(he, own, how, false);
        return true;
    };
    // A subtree in line order: whole where it passes, else its near part,
    // its root and its far part in turn. A subtree that does not pass whole
    // may still pass part by part (a piece passed by thresholds next to one
    // passed with the band), so each root is taken after its near part.
    auto takeSubtree = [&](HalfEdge *t) {
        HalfEdge *pending[MAX_DEPTH];
        int depth = 0;
        for (;;) {
            if (t != nullptr) {
                if (count == MAX_PIECES) return false;
                const Pass whole = pass(t->skip->sum);
                if (whole != Pass::No) {
                    add(t, t->skip->sum, whole, true);
                    t = nullptr;
                    continue;
                }
                if (depth == MAX_DEPTH) return false;
                pending[depth++] = t;
                t = t->skip->child[1 - dir];
                continue;
            }
            if (depth == 0) return true;
            HalfEdge *root = pending[--depth];
            if (!takeNode(root)) return false;
            t = root->skip->child[dir];
        }
    };

    HalfEdge *start = dir == 1 ? leftEnd : rightEnd;
    if (from == start) {
        takeSubtree(treeRoot);
    } else {
        bool blocked = !takeSubtree(from->skip->child[dir]);
        for (HalfEdge *x = from; !blocked && x->skip->parent != nullptr;) {
            HalfEdge *up = x->skip->parent;
            ++treeSkipWork;
            if (up->skip->child[1 - dir] == x)
                blocked = !takeNode(up) || !takeSubtree(up->skip->child[dir]);
            x = up;
        }
    }
    if (count == 0) return from;

    auto lastOf = [&](const Piece &piece) {
        HalfEdge *he = piece.he;
        if (piece.wholeSubtree)
            while (he->skip->child[dir] != nullptr) he = he->skip->child[dir];
        return he;
    };
    if (run.maxFresh == -INF) {
        treeSkipped += runSize;
        return lastOf(pieces[count - 1]);
    }

    const double band = rightOfBand(p->x, p->y, run.maxErrorStatic, run.maxErrorSlope,
                                    -run.negMinUx, run.maxUx, -run.negMinUy, run.maxUy);
    if (band == INF) return from;
    // The cut, rounded outward so that it stays at least the band from p.x.
    const double margin = band * (1 + 0x1p-50) + 0x1p-50 * std::fabs(double(p->x)) + 1e-300;
    const double cut = dir == 1 ? p->x - margin : p->x + margin;
    auto proven = [&](const HalfEdge *he) {
        ++treeSkipWork;
        return dir == 1 ? breakpointBelow(he->bisector, he->side, cut, p->y)
                        : breakpointAbove(he->bisector, he->side, cut, p->y);
    };
    // Half-edges of the pieces before piece i, for the tree's accounting.
    int64_t before = runSize;
    for (int i = count - 1; i >= 0; --i) {
        const int64_t size = pieces[i].wholeSubtree ? pieces[i].he->skip->size : 1;
        before -= size;
        if (!pieces[i].wholeSubtree) {
            if (proven(pieces[i].he)) {
                treeSkipped += before + 1;
                return pieces[i].he;
            }
            continue;
        }
        HalfEdge *found = nullptr;
        int64_t passed = 0, passedAtFound = 0;
        for (HalfEdge *t = pieces[i].he; t != nullptr;) {
            const HalfEdge *near = t->skip->child[1 - dir];
            const int64_t nearCount = near != nullptr ? near->skip->size : 0;
            if (proven(t)) {
                found = t;
                passed += nearCount + 1;
                passedAtFound = passed;
                t = t->skip->child[dir];
            } else {
                t = t->skip->child[1 - dir];
            }
        }
        if (found != nullptr) {
            treeSkipped += before + passedAtFound;
            return found;
        }
    }
    return from;
}

}  // namespace vor
