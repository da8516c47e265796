// The engine as it was, compressed into one file: same arithmetic, same
// comparisons, same structures where they decide a result (the hash slots
// and their purge, the bucket lists and their walks, the site pool's
// last-in-first-out reuse). Memory that cannot change a result (half-edge
// and bisector recycling, chunking) is simplified to arenas.
#include "reference_sweep.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <deque>
#include <utility>

namespace vor_reference {

namespace {

// The comparison, rounding and table-index rules, copied rather than shared
// with the engine, so that no change to the engine's headers can move this
// oracle. When either operand is a NaN, <, <= and == hold; > and >= fail.
template <typename A, typename B>
bool lessOrNan(A a, B b) { return !(a >= b); }

template <typename A, typename B>
bool lessEqualOrNan(A a, B b) { return !(a > b); }

// A NaN makes both < and > fail, so the result is true where == gives false. The duplicate test in
// run uses plain == and so treats a NaN coordinate as different from everything.
template <typename A, typename B>
bool equalOrNan(A a, B b) { return !(a < b) && !(a > b); }

// A formula is evaluated in double and rounded once, where it is stored.
float toFloat(double value) { return static_cast<float>(value); }

// Slot of a scaled coordinate in a table of `size` entries: truncate toward
// zero, clamp to the table (in double), NaN to slot 0.
int32_t tableIndex(double value, int32_t size) {
    // Must come before the cast, since converting a NaN to an integer is undefined. Negative
    // values and fractions below 1 end here too.
    if (std::isnan(value) || value < 1.0) return 0;
    // Compared as double, so that a huge or infinite value is never cast. With size 8, both 8.0
    // and 1e30 give slot 7.
    if (value >= static_cast<double>(size)) return size - 1;
    return static_cast<int32_t>(value);
}

// The two values also index Bisector::endpoint, and 1 - side gives the opposite end.
constexpr int SIDE_LEFT = 0;
constexpr int SIDE_RIGHT = 1;

// Holds an input site or a computed vertex. An input site whose count drops back to zero joins the
// same free list as the vertices, so its storage may later hold a vertex.
struct Site {
    float x, y;
    int32_t refCount;
    Site *freeNext;
};

// The line a*x + b*y = c between two sites, scaled so that a or b is 1. region[1] is the site that
// comes later in the sweep. An endpoint stays null until a vertex closes that end.
struct Bisector {
    Site *endpoint[2];
    Site *region[2];
    float a, b, c;
};

// One side of a bisector. It can be in two lists at once: left/right order it along the sweep
// front, queueNext chains it in an event bucket. A non-null vertex marks a waiting event. The
// bucket heads are HalfEdge objects too, but only their queueNext is used.
struct HalfEdge {
    HalfEdge *queueNext;
    Site *vertex;
    float eventY;
    int32_t hashRefCount;
    HalfEdge *left, *right;
    Bisector *bisector;
    int side;
    bool deleted;
};

// Orders by y, then by x: (5, 2) comes after (3, 2). A NaN in y gives -1 whichever way round the
// sites are passed.
int32_t compareSites(const Site &a, const Site &b) {
    if (lessOrNan(a.y, b.y)) return -1;
    if (a.y > b.y) return 1;
    if (lessOrNan(a.x, b.x)) return -1;
    if (a.x > b.x) return 1;
    return 0;
}

// Insertion sort on runs of 16, then bottom-up merges: stable, and it ends
// inside the array whatever the comparator answers (NaN makes it
// inconsistent, and then the exact algorithm decides the order).
void stableSort(std::vector<Site> &v) {
    const size_t count = v.size();
    constexpr size_t RUN = 16;
    for (size_t start = 0; start < count; start += RUN) {
        const size_t end = std::min(count, start + RUN);
        for (size_t i = start + 1; i < end; ++i) {
            const Site key = v[i];
            size_t j = i;
            while (j > start && compareSites(key, v[j - 1]) < 0) {
                v[j] = v[j - 1];
                --j;
            }
            v[j] = key;
        }
    }
    if (count <= RUN) return;
    std::vector<Site> scratch(count);
    // Each pass doubles the sorted width. With 40 sites, width 16 joins the first two runs and
    // copies the last 8, then width 32 joins 32 and 8.
    for (size_t width = RUN; width < count; width *= 2) {
        for (size_t start = 0; start < count; start += 2 * width) {
            const size_t mid = std::min(count, start + width);
            const size_t end = std::min(count, start + 2 * width);
            size_t i = start, j = mid, k = start;
            while (i < mid && j < end) scratch[k++] = compareSites(v[j], v[i]) < 0 ? v[j++] : v[i++];
            while (i < mid) scratch[k++] = v[i++];
            while (j < end) scratch[k++] = v[j++];
        }
        std::swap(v, scratch);
    }
}

// Sweeps a horizontal line upwards over the sorted sites. run alternates between site events,
// which add two half-edges to the front, and vertex events, which replace two half-edges by one.
// intersect finds the coming vertices, the bucket queue orders them, and setEndpoint passes
// finished edges to clip. An object serves one run: the arenas, the free list and the emitted
// segments are not reset.
class Sweep {
public:
    std::vector<Segment> run(int32_t n, float bx1, float bx2, float by1, float by2, float minDist,
                             const float *xs, const float *ys);

private:
    // Raw pointers into these containers are held throughout the run. The vector is sized and
    // sorted before the first pointer is taken, and the deques keep their elements in place when
    // they grow at the back.
    std::vector<Site> sites;
    std::deque<Site> vertexArena;
    std::deque<Bisector> bisectorArena;
    std::deque<HalfEdge> halfEdgeArena;
    Site *siteFree = nullptr;
    std::vector<HalfEdge *> hash;
    std::vector<HalfEdge> buckets;
    HalfEdge *leftEnd = nullptr, *rightEnd = nullptr;
    Site *bottomSite = nullptr;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0, deltaX = 0, deltaY = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0, minSiteDistance = 0;
    // queueMin is a lower bound for the first non-empty bucket: bucketOf lowers it and run moves
    // it up.
    int32_t queueCount = 0, queueMin = 0;
    std::vector<Segment> emitted;

    // A reused node still has its old coordinates, so the caller must fill in x and y.
    Site *takeSite() {
        if (siteFree == nullptr) {
            vertexArena.emplace_back();
            return &vertexArena.back();
        }
        Site *s = siteFree;
        siteFree = s->freeNext;
        return s;
    }
    void addRef(Site *s) { ++s->refCount; }
    void releaseRef(Site *s) {
        if (--s->refCount == 0) {
            s->freeNext = siteFree;
            siteFree = s;
        }
    }
    Bisector *bisect(Site *s1, Site *s2);
    Site *intersect(HalfEdge *he1, HalfEdge *he2);
    bool isRightOf(const HalfEdge *he, const Site *p) const;
    static float distance(const Site *s1, const Site *s2) {
        const float dx = s1->x - s2->x;
        const float dy = s1->y - s2->y;
        return toFloat(std::sqrt(double(dx) * dx + double(dy) * dy));
    }
    HalfEdge *create(Bisector *e, int side) {
        halfEdgeArena.emplace_back();
        HalfEdge *he = &halfEdgeArena.back();
        he->bisector = e;
        he->side = side;
        he->deleted = false;
        he->queueNext = nullptr;
        he->vertex = nullptr;
        he->hashRefCount = 0;
        return he;
    }
    // lb needs a right neighbour, so it can't be rightEnd. The old neighbour is updated before
    // lb->right is overwritten, as it is reached through that pointer.
    static void insertAfter(HalfEdge *lb, HalfEdge *he) {
        he->left = lb;
        he->right = lb->right;
        lb->right->left = he;
        lb->right = he;
    }
    // Needs a neighbour on both sides. A hash slot may still point to the node afterwards; the
    // flag lets hashGet recognise it.
    static void unlink(HalfEdge *he) {
        he->left->right = he->right;
        he->right->left = he->left;
        he->deleted = true;
    }
    HalfEdge *hashGet(int32_t b);
    HalfEdge *leftBound(const Site *p);
    // The two end half-edges have no bisector; next to them lies the region of the lowest site.
    Site *leftRegion(const HalfEdge *he) const {
        if (he->bisector == nullptr) return bottomSite;
        return he->side == SIDE_LEFT ? he->bisector->region[0] : he->bisector->region[1];
    }
    Site *rightRegion(const HalfEdge *he) const {
        if (he->bisector == nullptr) return bottomSite;
        return he->side == SIDE_LEFT ? he->bisector->region[1] : he->bisector->region[0];
    }
    // Scales eventY to a bucket: with yMin 0, deltaY 100 and 8 buckets, 30 gives 2.4 and so bucket
    // 2, while 130 is clamped to 7. Higher events never get a lower bucket, so the first non-empty
    // one holds the next event.
    int32_t bucketOf(const HalfEdge *h) {
        const int32_t count = int32_t(buckets.size());
        const int32_t index = tableIndex((double(h->eventY) - yMin) / deltaY * count, count);
        if (index < queueMin) queueMin = index;
        return index;
    }
    void queueInsert(HalfEdge *h, Site *v, float d);
    void queueRemove(HalfEdge *h);
    void setEndpoint(Bisector *e, int side, Site *v) {
        e->endpoint[side] = v;
        addRef(v);
        // An edge is clipped only once both ends are known. Half-edges still in the front after
        // the last event are clipped by run.
        if (e->endpoint[1 - side] == nullptr) return;
        clip(e);
        releaseRef(e->region[0]);
        releaseRef(e->region[1]);
    }
    void clip(const Bisector *e);
};

Bisector *Sweep::bisect(Site *s1, Site *s2) {
    bisectorArena.emplace_back();
    Bisector *e = &bisectorArena.back();
    e->region[0] = s1;
    e->region[1] = s2;
    addRef(s1);
    addRef(s2);
    e->endpoint[0] = e->endpoint[1] = nullptr;
    const float dx = s2->x - s1->x;
    const float dy = s2->y - s1->y;
    const float adx = dx > 0 ? dx : -dx;
    const float ady = dy > 0 ? dy : -dy;
    // Squaring and equating the distances to both sites leaves dx*x + dy*y = c. For (0, 0) and (4,
    // 2), c is 10; dividing by the larger difference, 4, gives x + 0.5y = 2.5, which holds at the
    // midpoint (2, 1). Dividing by the larger one keeps the other coefficient within -1 and 1.
    e->c = toFloat(double(dx) * s1->x + double(dy) * s1->y + (double(dx) * dx + double(dy) * dy) * 0.5);
    if (adx > ady) {
        e->a = 1.0f;
        e->b = dy / dx;
        e->c = e->c / dx;
    } else {
        e->b = 1.0f;
        e->a = dx / dy;
        e->c = e->c / dy;
    }
    return e;
}

// Returns a node with no references yet, or null if the half-edges don't meet in a usable point.
Site *Sweep::intersect(HalfEdge *he1, HalfEdge *he2) {
    const Bisector *e1 = he1->bisector;
    const Bisector *e2 = he2->bisector;
    if (e1 == nullptr || e2 == nullptr) return nullptr;
    if (e1->region[1] == e2->region[1]) return nullptr;
    // Cramer's rule. x + 0.5y = 2.5 and y = 1 give det 1 and the point (2, 1). A det close to zero
    // means nearly parallel lines.
    const float det = toFloat(double(e1->a) * e2->b - double(e1->b) * e2->a);
    if (det > -1.0e-10 && lessOrNan(det, 1.0e-10)) return nullptr;
    const float vx = toFloat((double(e1->c) * e2->b - double(e2->c) * e1->b) / det);
    const float vy = toFloat((double(e2->c) * e1->a - double(e1->c) * e2->a) / det);
    const Site *u1 = e1->region[1];
    const Site *u2 = e2->region[1];
    const HalfEdge *he = he2;
    const Bisector *e = e2;
    // Picks the half-edge whose upper site comes first in sweep order. A left half-edge only
    // covers the part left of that site's x, a right one the rest, so a crossing on the other part
    // is rejected.
    if (lessOrNan(u1->y, u2->y) || (equalOrNan(u1->y, u2->y) && lessOrNan(u1->x, u2->x))) {
        he = he1;
        e = e1;
    }
    const bool rightOfUpper = vx >= e->region[1]->x;
    if ((rightOfUpper && he->side == SIDE_LEFT) || (!rightOfUpper && he->side == SIDE_RIGHT))
        return nullptr;
    // Taken only after all rejections, so a failed attempt leaves the order of the free list as it
    // was.
    Site *v = takeSite();
    v->x = vx;
    v->y = vy;
    v->refCount = 0;
    return v;
}

// Tells whether p lies right of the half-edge when the sweep line is at p's height. The half-edge
// must have a bisector, so callers test for the two ends first.
bool Sweep::isRightOf(const HalfEdge *he, const Site *p) const {
    const Bisector *e = he->bisector;
    const Site *u = e->region[1];
    const bool right = p->x > u->x;
    if (right && he->side == SIDE_LEFT) return true;
    if (!right && he->side == SIDE_RIGHT) return false;
    bool above;
    if (equalOrNan(e->a, 1.0f)) {
        const float qy = p->y - u->y;
        const float qx = p->x - u->x;
        bool decided = false;
        // These cheap tests settle the answer in one direction only; otherwise the full comparison
        // below computes it again.
        if ((!right && lessOrNan(e->b, 0.0f)) || (right && e->b >= 0.0f)) {
            above = lessEqualOrNan(double(qx) * e->b, qy);
            decided = above;
        } else {
            above = double(p->y) * e->b + p->x > e->c;
            if (lessOrNan(e->b, 0.0f)) above = !above;
            if (!above) decided = true;
        }
        if (!decided) {
            const float w = u->x - e->region[0]->x;
            above = double(w) * qy * (2.0 * qx / w + 1.0 + double(e->b) * e->b) >
                    double(e->b) * (double(qx) * qx - double(qy) * qy);
            if (lessOrNan(e->b, 0.0f)) above = !above;
        }
    } else {
        // m is the height of the line at p's x. The point there is compared by its squared
        // distances to the upper site and to p. For sites (0, 0) and (0, 4) the line is y = 2;
        // with p at (3, 10) that is 4 + 9 = 13 against 64, so above is true and p is not right of
        // the right half-edge.
        const float m = toFloat(double(e->c) - double(e->a) * p->x);
        const float g1 = p->y - m;
        const float g2 = p->x - u->x;
        const float g3 = m - u->y;
        above = lessOrNan(double(g2) * g2 + double(g3) * g3, double(g1) * g1);
    }
    return he->side == SIDE_LEFT ? above : !above;
}

HalfEdge *Sweep::hashGet(int32_t b) {
    // leftBound probes outwards in both directions, so an index beyond the table simply counts as
    // empty.
    if (b < 0 || b >= int32_t(hash.size())) return nullptr;
    HalfEdge *he = hash[size_t(b)];
    if (he == nullptr || !he->deleted) return he;
    hash[size_t(b)] = nullptr;
    --he->hashRefCount;
    return nullptr;
}

HalfEdge *Sweep::leftBound(const Site *p) {
    const int32_t size = int32_t(hash.size());
    const int32_t b = tableIndex((double(p->x) - xMin) / deltaX * size, size);
    HalfEdge *he = hashGet(b);
    // Probes b, b-1, b+1, b-2 and so on. It ends because the first and last slots permanently hold
    // leftEnd and rightEnd.
    for (int32_t i = 1; he == nullptr; ++i) {
        he = hashGet(b - i);
        if (he == nullptr) he = hashGet(b + i);
    }
    // The slot is only a starting point; the walk finds the last half-edge that p is right of. The
    // ends are compared before isRightOf is called, since they have no bisector. The result is
    // never rightEnd, so it has a right neighbour.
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
    // Remembers the result for later searches nearby. The outer slots are left alone because the
    // probing above relies on them.
    if (b > 0 && b < size - 1) {
        if (hash[size_t(b)] != nullptr) --hash[size_t(b)]->hashRefCount;
        hash[size_t(b)] = he;
        ++he->hashRefCount;
    }
    return he;
}

// The event is due when the sweep line reaches the top of the circle around v, hence distance plus
// v's y. A bucket is kept sorted by that height, then by the vertex's x. h must not be queued
// already, so run calls queueRemove first where that is possible.
void Sweep::queueInsert(HalfEdge *h, Site *v, float d) {
    h->vertex = v;
    addRef(v);
    h->eventY = d + v->y;
    HalfEdge *prev = &buckets[size_t(bucketOf(h))];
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

void Sweep::queueRemove(HalfEdge *h) {
    // No vertex means not queued, so run can call this without checking. For a queued one, eventY
    // must be unchanged since the insertion, or the walk below would search the wrong bucket.
    if (h->vertex == nullptr) return;
    HalfEdge *prev = &buckets[size_t(bucketOf(h))];
    while (prev->queueNext != h) prev = prev->queueNext;
    prev->queueNext = h->queueNext;
    --queueCount;
    releaseRef(h->vertex);
    h->vertex = nullptr;
}

void Sweep::clip(const Bisector *e) {
    const Site *r0 = e->region[0];
    const Site *r1 = e->region[1];
    const double ddx = double(r1->x) - r0->x;
    const double ddy = double(r1->y) - r0->y;
    // Sites exactly at the minimum distance keep their edge.
    if (minSiteDistance > std::sqrt(ddx * ddx + ddy * ddy)) return;
    const Site *e1 = e->endpoint[SIDE_LEFT];
    const Site *e2 = e->endpoint[SIDE_RIGHT];
    const bool aForm = equalOrNan(e->a, 1.0f);
    // The branch below goes from low to high y. With b at or above zero the line leans left as it
    // rises, so its left endpoint is the upper one and the two are exchanged.
    if (aForm && e->b >= 0.0f) std::swap(e1, e2);
    const double a = e->a, b = e->b, c = e->c;
    float x1, y1, x2, y2;
    if (aForm) {
        // A missing endpoint means the edge runs on to the border. In a box from 0 to 10, the open
        // line x + 0.5y = 2.5 starts at (2.5, 0) and ends at (-2.5, 10); the x clamp then moves
        // that end to (0, 5).
        y1 = minY;
        if (e1 != nullptr && e1->y > minY) y1 = e1->y;
        if (y1 > maxY) y1 = maxY;
        x1 = toFloat(c - b * y1);
        y2 = maxY;
        if (e2 != nullptr && lessOrNan(e2->y, maxY)) y2 = e2->y;
        if (lessOrNan(y2, minY)) y2 = minY;
        x2 = toFloat(c - b * y2);
        // Also shields the divisions by b: if b is 0, both x values are equal, so they are either
        // both outside on one side or need no clamping.
        if ((x1 > maxX && x2 > maxX) || (lessOrNan(x1, minX) && lessOrNan(x2, minX))) return;
        if (x1 > maxX) { x1 = maxX; y1 = toFloat((c - x1) / b); }
        if (lessOrNan(x1, minX)) { x1 = minX; y1 = toFloat((c - x1) / b); }
        if (x2 > maxX) { x2 = maxX; y2 = toFloat((c - x2) / b); }
        if (lessOrNan(x2, minX)) { x2 = minX; y2 = toFloat((c - x2) / b); }
    } else {
        // The same steps with x and y exchanged, for lines closer to horizontal.
        x1 = minX;
        if (e1 != nullptr && e1->x > minX) x1 = e1->x;
        if (x1 > maxX) x1 = maxX;
        y1 = toFloat(c - a * x1);
        x2 = maxX;
        if (e2 != nullptr && lessOrNan(e2->x, maxX)) x2 = e2->x;
        if (lessOrNan(x2, minX)) x2 = minX;
        y2 = toFloat(c - a * x2);
        if ((y1 > maxY && y2 > maxY) || (lessOrNan(y1, minY) && lessOrNan(y2, minY))) return;
        if (y1 > maxY) { y1 = maxY; x1 = toFloat((c - y1) / a); }
        if (lessOrNan(y1, minY)) { y1 = minY; x1 = toFloat((c - y1) / a); }
        if (y2 > maxY) { y2 = maxY; x2 = toFloat((c - y2) / a); }
        if (lessOrNan(y2, minY)) { y2 = minY; x2 = toFloat((c - y2) / a); }
    }
    emitted.push_back({x1, y1, x2, y2});
}

std::vector<Segment> Sweep::run(int32_t n, float bx1, float bx2, float by1, float by2,
                                float minDist, const float *xs, const float *ys) {
    if (n < 0) return {};
    minSiteDistance = minDist;
    sites.resize(size_t(n));
    if (n > 0) {
        xMin = xMax = xs[0];
        yMin = yMax = ys[0];
    }
    for (int32_t i = 0; i < n; ++i) {
        sites[size_t(i)] = {xs[i], ys[i], 0, nullptr};
        if (lessOrNan(xs[i], xMin)) xMin = xs[i]; else if (xs[i] > xMax) xMax = xs[i];
        if (lessOrNan(ys[i], yMin)) yMin = ys[i]; else if (ys[i] > yMax) yMax = ys[i];
    }
    stableSort(sites);
    // Sizes both tables: 12 sites give 4, so 16 buckets and 8 hash slots. The added 4 keeps it at
    // 2 or more even without sites, so the hash has separate first and last slots.
    const int32_t sqrtCount = int32_t(std::sqrt(double(n) + 4.0));
    deltaY = yMax - yMin;
    deltaX = xMax - xMin;
    if (bx1 > bx2) std::swap(bx1, bx2);
    if (by1 > by2) std::swap(by1, by2);
    minX = bx1, maxX = bx2, minY = by1, maxY = by2;

    buckets.assign(size_t(4 * sqrtCount), HalfEdge{});
    size_t next = 0;
    // The lowest site causes no event; its region is the whole front until the second distinct
    // site arrives.
    bottomSite = n > 0 ? &sites[next++] : nullptr;
    hash.assign(size_t(2 * sqrtCount), nullptr);
    leftEnd = create(nullptr, SIDE_LEFT);
    rightEnd = create(nullptr, SIDE_LEFT);
    leftEnd->left = nullptr;
    leftEnd->right = rightEnd;
    rightEnd->left = leftEnd;
    rightEnd->right = nullptr;
    hash.front() = leftEnd;
    hash.back() = rightEnd;
    Site *pending = next < sites.size() ? &sites[next++] : nullptr;
    float minPx = 0, minPy = 0;
    float lastX = bottomSite != nullptr ? bottomSite->x : 0.0f;
    float lastY = bottomSite != nullptr ? bottomSite->y : 0.0f;

    for (;;) {
        const bool haveEvent = queueCount != 0;
        if (haveEvent) {
            while (buckets[size_t(queueMin)].queueNext == nullptr) ++queueMin;
            const HalfEdge *f = buckets[size_t(queueMin)].queueNext;
            minPx = f->vertex->x;
            minPy = f->eventY;
        }
        // A site goes first if it is lower than the next vertex event, or level with it and
        // further left.
        if (pending != nullptr && (!haveEvent || lessOrNan(pending->y, minPy) ||
                                   (equalOrNan(pending->y, minPy) && lessOrNan(pending->x, minPx)))) {
            Site *s = pending;
            pending = next < sites.size() ? &sites[next++] : nullptr;
            // Sorting puts equal sites next to each other, so comparing with the last one is
            // enough. lastX and lastY start at the bottom site to catch its duplicates too.
            if (s->x == lastX && s->y == lastY) continue;
            lastX = s->x;
            lastY = s->y;
            HalfEdge *lb = leftBound(s);
            HalfEdge *rb = lb->right;
            Site *bot = rightRegion(lb);
            Bisector *e = bisect(bot, s);
            // One bisector gets two half-edges, so the front becomes lb, h1, h2, rb with the new
            // site's region between h1 and h2.
            HalfEdge *h1 = create(e, SIDE_LEFT);
            insertAfter(lb, h1);
            // The new vertex is taken before queueRemove can free the old one. This order decides
            // which node is reused.
            if (Site *p = intersect(lb, h1)) {
                queueRemove(lb);
                queueInsert(lb, p, distance(p, s));
            }
            HalfEdge *h2 = create(e, SIDE_RIGHT);
            insertAfter(h1, h2);
            if (Site *p = intersect(h2, rb)) queueInsert(h2, p, distance(p, s));
        } else if (haveEvent) {
            HalfEdge *lb = buckets[size_t(queueMin)].queueNext;
            // Removed by hand, as it is first in its bucket. The queue's reference to v is kept
            // until releaseRef(v) below.
            buckets[size_t(queueMin)].queueNext = lb->queueNext;
            --queueCount;
            Site *v = lb->vertex;
            HalfEdge *llb = lb->left;
            HalfEdge *rb = lb->right;
            HalfEdge *rrb = rb->right;
            Site *bot = leftRegion(lb);
            Site *top = rightRegion(rb);
            setEndpoint(lb->bisector, lb->side, v);
            setEndpoint(rb->bisector, rb->side, v);
            unlink(lb);
            // The region between lb and rb ends here, so an event waiting on rb is cancelled.
            queueRemove(rb);
            unlink(rb);
            int side = SIDE_LEFT;
            // Keeps the later site in region[1], as intersect and isRightOf expect. After an
            // exchange the new half-edge is the right one, and v closes the opposite end.
            if (bot->y > top->y) {
                std::swap(bot, top);
                side = SIDE_RIGHT;
            }
            Bisector *e = bisect(bot, top);
            HalfEdge *h = create(e, side);
            insertAfter(llb, h);
            setEndpoint(e, 1 - side, v);
            releaseRef(v);
            if (Site *p = intersect(llb, h)) {
                queueRemove(llb);
                queueInsert(llb, p, distance(p, bot));
            }
            if (Site *p = intersect(h, rrb)) queueInsert(h, p, distance(p, bot));
        } else {
            break;
        }
    }
    // Edges still in the front have an open end, which clip extends to the border.
    for (HalfEdge *h = leftEnd->right; h != rightEnd; h = h->right) clip(h->bisector);
    // Reversed, so the newest segment comes first.
    return std::vector<Segment>(emitted.rbegin(), emitted.rend());
}

}  // namespace

std::vector<Segment> referenceVoronoi(int32_t numSites, float borderX1, float borderX2,
                                      float borderY1, float borderY2, float minDistance,
                                      const float *siteX, const float *siteY) {
    // A fresh object for each call, since run doesn't reset its state.
    Sweep sweep;
    return sweep.run(numSites, borderX1, borderX2, borderY1, borderY2, minDistance, siteX, siteY);
}

}  // namespace vor_reference
