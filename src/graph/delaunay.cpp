// Sites are added in order of their exact distance from the seed triangle's
// circumcentre c (ties by index). The seed's circle is empty, so each later
// site lies outside the disc around c that holds every site added before
// it, hence outside their hull, where it sees at least one hull edge: it
// is joined to every edge it sees, and the edges opposite it are flipped
// until each passes the empty-circle test. c itself is rounded, so a site
// may still see no edge (it lies in or on the hull); such a site is
// inserted into the triangle or on the edge that a walk finds, and a site
// that repeats one already added becomes its copy. Every decision is an
// exact predicate on the input floats; the rounded values (c, the
// distances' squares, the hash) only choose where to look.
#include "delaunay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "exact_predicates.h"

namespace vor {

namespace {

constexpr int32_t NONE = -1;

int32_t nextCorner(int32_t h) { return h % 3 == 2 ? h - 2 : h + 1; }
int32_t previousCorner(int32_t h) { return h % 3 == 0 ? h + 2 : h - 1; }

// Grows with the angle of (dx, dy) around the origin, in [0, 1).
double pseudoAngle(double dx, double dy) {
    const double p = dx / (std::fabs(dx) + std::fabs(dy));
    return (dy > 0 ? 3 - p : 1 + p) / 4;
}

class Builder {
public:
    Builder(int32_t count, const float *x, const float *y, Triangulation &out)
        : n(count), x(x), y(y), out(out) {}

    bool run(GraphMemory &memory);

private:
    int orient(int32_t a, int32_t b, int32_t c) const {
        return orientFloats(x[a], y[a], x[b], y[b], x[c], y[c]);
    }
    bool inCircle(int32_t a, int32_t b, int32_t c, int32_t d) const {
        return incircleFloats(x[a], y[a], x[b], y[b], x[c], y[c], x[d], y[d]) > 0;
    }
    bool sameSite(int32_t a, int32_t b) const { return x[a] == x[b] && y[a] == y[b]; }

    bool allocate(GraphMemory &memory, int32_t finite);
    bool chooseSeed(const int32_t *finite, int32_t finiteCount, int32_t seed[3]);
    void sortByDistance(int32_t *ids, int32_t count, double cx, double cy);
    void lineOnly(int32_t *ids, int32_t count);
    void insert(int32_t p);
    int32_t visibleEdge(int32_t p);
    void addOutside(int32_t p, int32_t e);
    void addInside(int32_t p);
    void splitTriangle(int32_t t, int32_t p);
    void splitEdge(int32_t h, int32_t p);
    int32_t newTriangle(int32_t a, int32_t b, int32_t c);
    int32_t addTriangle(int32_t a, int32_t b, int32_t c, int32_t ab, int32_t bc, int32_t ca);
    void link(int32_t h, int32_t twin);
    void legalize(int32_t h);
    void hashVertex(int32_t v);
    int32_t hashKey(int32_t v) const;
    void finishHull();

    const int32_t n;
    const float *x;
    const float *y;
    Triangulation &out;
    int32_t *corners = nullptr;
    int32_t *halfEdges = nullptr;
    int32_t triangleLimit = 0;
    GraphArray<int32_t> ids;
    GraphArray<double> keys;
    GraphArray<int32_t> hullNext;  // NONE for a site not on the hull
    GraphArray<int32_t> hullPrevious;
    GraphArray<int32_t> hullEdge;  // the half-edge from a hull site to the next
    GraphArray<int32_t> hash;
    GraphArray<int32_t> stack;
    int32_t hashSize = 0;
    int32_t stackLimit = 0;
    int32_t hullStart = NONE;
    double centreX = 0;
    double centreY = 0;
};

bool Builder::allocate(GraphMemory &memory, int32_t finite) {
    // At most 2m - 5 triangles for m sites.
    triangleLimit = 2 * finite;
    const std::size_t slots = 3 * std::size_t(triangleLimit);
    hashSize = std::max<int32_t>(1, int32_t(std::ceil(std::sqrt(double(finite)))));
    // The edges waiting for a flip test all lie opposite the site just
    // added, on the link of its star: fewer than the sites.
    stackLimit = finite + 8;
    if (!out.corners.allocate(memory, slots) || !out.halfEdges.allocate(memory, slots) ||
        !hullNext.allocate(memory, std::size_t(n)) ||
        !hullPrevious.allocate(memory, std::size_t(n)) ||
        !hullEdge.allocate(memory, std::size_t(n)) ||
        !hash.allocate(memory, std::size_t(hashSize)) ||
        !stack.allocate(memory, std::size_t(stackLimit)) ||
        !keys.allocate(memory, std::size_t(n)))
        return false;
    corners = out.corners.data;
    halfEdges = out.halfEdges.data;
    std::fill(hullNext.data, hullNext.data + n, NONE);
    std::fill(hash.data, hash.data + hashSize, NONE);
    return true;
}

// The seed: i0 nearest the centre of the sites' box, i1 its nearest site,
// and the site that makes the Delaunay triangle on one side of i0 i1 (a
// nearest pair is a Delaunay edge, and of the circles through i0 and i1 and
// a site on that side, the one that holds no other such site). Each is the
// lowest index among its copies. False when all sites lie on one line.
bool Builder::chooseSeed(const int32_t *finite, int32_t count, int32_t seed[3]) {
    double minX = x[finite[0]], maxX = minX, minY = y[finite[0]], maxY = minY;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = finite[k];
        minX = std::min<double>(minX, x[i]);
        maxX = std::max<double>(maxX, x[i]);
        minY = std::min<double>(minY, y[i]);
        maxY = std::max<double>(maxY, y[i]);
    }
    const double midX = 0.5 * minX + 0.5 * maxX, midY = 0.5 * minY + 0.5 * maxY;
    int32_t i0 = finite[0];
    double best = std::numeric_limits<double>::infinity();
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = finite[k];
        const double dx = x[i] - midX, dy = y[i] - midY, d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            i0 = i;
        }
    }
    int32_t i1 = NONE;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = finite[k];
        if (sameSite(i, i0)) continue;
        if (i1 == NONE || compareDistances(x[i0], y[i0], x[i], y[i], x[i1], y[i1]) < 0) i1 = i;
    }
    if (i1 == NONE) return false;
    for (int side = 0; side < 2; ++side) {
        const int32_t a = side == 0 ? i0 : i1, b = side == 0 ? i1 : i0;
        int32_t c = NONE;
        for (int32_t k = 0; k < count; ++k) {
            const int32_t i = finite[k];
            if (orient(a, b, i) > 0 && (c == NONE || inCircle(a, b, c, i))) c = i;
        }
        if (c != NONE) {
            seed[0] = a;
            seed[1] = b;
            seed[2] = c;
            return true;
        }
    }
    return false;
}

// By exact distance from (cx, cy), then by index. The rounded squares have
// a relative error below 2^-50, so where they differ by more than 2^-48 of
// their sum they are in the exact order; only nearer ties are decided
// exactly.
void Builder::sortByDistance(int32_t *list, int32_t count, double cx, double cy) {
    double *key = keys.data;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = list[k];
        const double dx = x[i] - cx, dy = y[i] - cy;
        key[i] = dx * dx + dy * dy;
    }
    std::sort(list, list + count, [&](int32_t a, int32_t b) {
        const double ka = key[a], kb = key[b], gap = 0x1p-48 * (ka + kb);
        if (kb - ka > gap) return true;
        if (ka - kb > gap) return false;
        const int s = compareDistances(cx, cy, x[a], y[a], x[b], y[b]);
        return s != 0 ? s < 0 : a < b;
    });
}

// Sites on one line: no triangles; the hull is the line's two ends.
void Builder::lineOnly(int32_t *list, int32_t count) {
    std::sort(list, list + count, [&](int32_t a, int32_t b) {
        if (y[a] != y[b]) return y[a] < y[b];
        if (x[a] != x[b]) return x[a] < x[b];
        return a < b;
    });
    int32_t *line = out.line.data;
    int32_t distinct = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = list[k];
        if (distinct > 0 && sameSite(i, line[distinct - 1])) {
            out.firstCopy.data[i] = line[distinct - 1];
            continue;
        }
        out.firstCopy.data[i] = i;
        line[distinct++] = i;
    }
    out.lineCount = distinct;
    out.hull.data[0] = line[0];
    if (distinct > 1) out.hull.data[1] = line[distinct - 1];
    out.hullCount = std::min(distinct, 2);
}

void Builder::link(int32_t h, int32_t twin) {
    halfEdges[h] = twin;
    if (twin != NONE)
        halfEdges[twin] = h;
    else
        hullEdge.data[corners[h]] = h;
}

int32_t Builder::newTriangle(int32_t a, int32_t b, int32_t c) {
    const int32_t t = 3 * out.triangleCount++;
    corners[t] = a;
    corners[t + 1] = b;
    corners[t + 2] = c;
    return t;
}

int32_t Builder::addTriangle(int32_t a, int32_t b, int32_t c, int32_t ab, int32_t bc,
                             int32_t ca) {
    const int32_t t = newTriangle(a, b, c);
    link(t, ab);
    link(t + 1, bc);
    link(t + 2, ca);
    return t;
}

// Flips edges until each one opposite a new site passes the empty-circle
// test. Triangle A = (u, v, p) across edge u -> v from B = (v, u, z) becomes
// (u, z, p) and (z, v, p); the flip never touches another edge waiting on
// the stack, since those lie in other triangles around p.
void Builder::legalize(int32_t start) {
    int32_t size = 0;
    stack.data[size++] = start;
    while (size > 0) {
        const int32_t a = stack.data[--size];
        const int32_t b = halfEdges[a];
        if (b == NONE) continue;
        const int32_t u = corners[a], v = corners[nextCorner(a)], p = corners[previousCorner(a)];
        const int32_t z = corners[previousCorner(b)];
        if (!inCircle(u, v, p, z)) continue;
        const int32_t vp = halfEdges[nextCorner(a)], pu = halfEdges[previousCorner(a)];
        const int32_t uz = halfEdges[nextCorner(b)], zv = halfEdges[previousCorner(b)];
        const int32_t ta = a - a % 3, tb = b - b % 3;
        corners[ta] = u;
        corners[ta + 1] = z;
        corners[ta + 2] = p;
        corners[tb] = z;
        corners[tb + 1] = v;
        corners[tb + 2] = p;
        link(ta, uz);
        link(ta + 1, tb + 2);
        link(ta + 2, pu);
        link(tb, zv);
        link(tb + 1, vp);
        if (size + 2 <= stackLimit) {
            stack.data[size++] = ta;
            stack.data[size++] = tb;
        }
    }
}

int32_t Builder::hashKey(int32_t v) const {
    const double angle = pseudoAngle(x[v] - centreX, y[v] - centreY);
    const int32_t key = std::isfinite(angle) ? int32_t(angle * hashSize) : 0;
    return std::min(std::max(key, 0), hashSize - 1);
}

void Builder::hashVertex(int32_t v) { hash.data[hashKey(v)] = v; }

// A hull edge e -> next(e) that p lies strictly right of, or NONE.
int32_t Builder::visibleEdge(int32_t p) {
    int32_t start = NONE;
    const int32_t key = hashKey(p);
    for (int32_t j = 0; j < hashSize && start == NONE; ++j) {
        const int32_t s = hash.data[(key + j) % hashSize];
        if (s != NONE && hullNext.data[s] != NONE) start = s;
    }
    if (start == NONE) start = hullStart;
    start = hullPrevious.data[start];
    int32_t e = start;
    do {
        if (orient(e, hullNext.data[e], p) < 0) return e;
        e = hullNext.data[e];
    } while (e != start);
    return NONE;
}

// Joins p, outside the hull, to the run of hull edges it sees around e.
void Builder::addOutside(int32_t p, int32_t e) {
    int32_t *next = hullNext.data;
    int32_t *previous = hullPrevious.data;
    int32_t *edge = hullEdge.data;
    int32_t n1 = next[e];
    legalize(addTriangle(e, p, n1, NONE, NONE, edge[e]) + 2);
    for (int32_t q = next[n1]; orient(n1, q, p) < 0; q = next[n1]) {
        legalize(addTriangle(n1, p, q, edge[p], NONE, edge[n1]) + 2);
        next[n1] = NONE;
        n1 = q;
    }
    for (int32_t q = previous[e]; orient(q, e, p) < 0; q = previous[e]) {
        legalize(addTriangle(q, p, e, NONE, edge[e], edge[q]) + 2);
        next[e] = NONE;
        e = q;
    }
    previous[p] = e;
    next[e] = p;
    previous[n1] = p;
    next[p] = n1;
    hullStart = e;
    hashVertex(p);
    hashVertex(e);
}

// p inside the triangle t = (a, b, c): three triangles around it.
void Builder::splitTriangle(int32_t t, int32_t p) {
    const int32_t a = corners[t], b = corners[t + 1], c = corners[t + 2];
    const int32_t bc = halfEdges[t + 1], ca = halfEdges[t + 2];
    corners[t + 2] = p;
    const int32_t t1 = newTriangle(b, c, p);
    const int32_t t2 = newTriangle(c, a, p);
    link(t + 1, t1 + 2);
    link(t + 2, t2 + 1);
    link(t1, bc);
    link(t1 + 1, t2 + 2);
    link(t2, ca);
    legalize(t);
    legalize(t1);
    legalize(t2);
}

// p inside the edge h = a -> b of (a, b, c), and of (b, a, d) across it when
// h is not on the hull: two or four triangles around it.
void Builder::splitEdge(int32_t h, int32_t p) {
    const int32_t t = h - h % 3;
    const int32_t a = corners[h], b = corners[nextCorner(h)], c = corners[previousCorner(h)];
    const int32_t bc = halfEdges[nextCorner(h)], ca = halfEdges[previousCorner(h)];
    const int32_t g = halfEdges[h];
    corners[t] = a;
    corners[t + 1] = p;
    corners[t + 2] = c;
    link(t + 2, ca);
    const int32_t t1 = addTriangle(p, b, c, NONE, bc, t + 1);
    if (g == NONE) {
        link(t, NONE);
        hullNext.data[a] = p;
        hullPrevious.data[p] = a;
        hullNext.data[p] = b;
        hullPrevious.data[b] = p;
        hashVertex(p);
        legalize(t + 2);
        legalize(t1 + 1);
        return;
    }
    const int32_t s = g - g % 3;
    const int32_t d = corners[previousCorner(g)];
    const int32_t ad = halfEdges[nextCorner(g)], db = halfEdges[previousCorner(g)];
    corners[s] = b;
    corners[s + 1] = p;
    corners[s + 2] = d;
    link(s + 2, db);
    link(s, t1);
    const int32_t s1 = addTriangle(p, a, d, t, ad, s + 1);
    legalize(t + 2);
    legalize(t1 + 1);
    legalize(s + 2);
    legalize(s1 + 1);
}

// p in or on the hull: the walk towards it from the newest hull site's
// triangle ends in the triangle that holds it (the walk cannot cycle in a
// Delaunay triangulation; a bound and a scan guard it all the same).
void Builder::addInside(int32_t p) {
    int32_t t = hullEdge.data[hullStart] - hullEdge.data[hullStart] % 3;
    const int32_t limit = 3 * out.triangleCount + 16;
    bool found = false;
    for (int32_t step = 0; step < limit && !found; ++step) {
        found = true;
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t h = t + k;
            if (orient(corners[h], corners[nextCorner(h)], p) >= 0) continue;
            found = false;
            if (halfEdges[h] == NONE) {
                // Outside after all: the hull edge h sees p.
                addOutside(p, corners[h]);
                return;
            }
            t = halfEdges[h] - halfEdges[h] % 3;
            break;
        }
    }
    for (int32_t s = 0; s < 3 * out.triangleCount && !found; s += 3) {
        found = orient(corners[s], corners[s + 1], p) >= 0 &&
                orient(corners[s + 1], corners[s + 2], p) >= 0 &&
                orient(corners[s + 2], corners[s], p) >= 0;
        if (found) t = s;
    }
    if (!found) return;  // not reached for exact predicates
    int32_t onEdge = NONE;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t h = t + k;
        if (sameSite(corners[h], p)) {
            out.firstCopy.data[p] = corners[h];
            return;
        }
        if (orient(corners[h], corners[nextCorner(h)], p) == 0) onEdge = h;
    }
    if (onEdge != NONE)
        splitEdge(onEdge, p);
    else
        splitTriangle(t, p);
}

void Builder::insert(int32_t p) {
    out.firstCopy.data[p] = p;
    const int32_t e = visibleEdge(p);
    if (e != NONE)
        addOutside(p, e);
    else
        addInside(p);
}

// The hull without the sites inside its edges, from its lowest site.
void Builder::finishHull() {
    int32_t *hull = out.hull.data;
    int32_t count = 0;
    int32_t v = hullStart;
    do {
        if (orient(hullPrevious.data[v], v, hullNext.data[v]) != 0) hull[count++] = v;
        v = hullNext.data[v];
    } while (v != hullStart && count < n);
    int32_t lowest = 0;
    for (int32_t k = 1; k < count; ++k) {
        const int32_t a = hull[k], b = hull[lowest];
        if (y[a] < y[b] || (y[a] == y[b] && x[a] < x[b])) lowest = k;
    }
    std::rotate(hull, hull + lowest, hull + count);
    out.hullCount = count;
}

bool Builder::run(GraphMemory &memory) {
    if (!out.firstCopy.allocate(memory, std::size_t(n)) || !ids.allocate(memory, std::size_t(n)))
        return false;
    std::fill(out.firstCopy.data, out.firstCopy.data + n, NONE);
    int32_t finite = 0;
    for (int32_t i = 0; i < n; ++i)
        if (std::isfinite(x[i]) && std::isfinite(y[i])) ids.data[finite++] = i;
    if (finite == 0) return true;
    int32_t seed[3];
    if (!chooseSeed(ids.data, finite, seed)) {
        if (!out.line.allocate(memory, std::size_t(finite)) ||
            !out.hull.allocate(memory, 2))
            return false;
        lineOnly(ids.data, finite);
        return true;
    }
    if (!allocate(memory, finite) || !out.hull.allocate(memory, std::size_t(finite)))
        return false;

    const int32_t a = seed[0], b = seed[1], c = seed[2];
    // The seed's circumcentre, relative to a; its centroid if the circle is
    // too large for the rounded centre to mean anything.
    const double bx = double(x[b]) - x[a], by = double(y[b]) - y[a];
    const double cx = double(x[c]) - x[a], cy = double(y[c]) - y[a];
    const double d = 2 * orientFloatsValue(x[a], y[a], x[b], y[b], x[c], y[c]);
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    centreX = x[a] + (cy * b2 - by * c2) / d;
    centreY = y[a] + (bx * c2 - cx * b2) / d;
    if (!std::isfinite(centreX) || !std::isfinite(centreY) ||
        std::max(std::fabs(centreX), std::fabs(centreY)) > 0x1p120) {
        centreX = (double(x[a]) + x[b] + x[c]) / 3;
        centreY = (double(y[a]) + y[b] + y[c]) / 3;
    }

    for (const int32_t s : seed) out.firstCopy.data[s] = s;
    addTriangle(a, b, c, NONE, NONE, NONE);
    hullNext.data[a] = b;
    hullNext.data[b] = c;
    hullNext.data[c] = a;
    hullPrevious.data[a] = c;
    hullPrevious.data[b] = a;
    hullPrevious.data[c] = b;
    hullStart = a;
    for (const int32_t s : seed) hashVertex(s);

    int32_t rest = 0;
    for (int32_t k = 0; k < finite; ++k) {
        const int32_t i = ids.data[k];
        if (i != a && i != b && i != c) ids.data[rest++] = i;
    }
    sortByDistance(ids.data, rest, centreX, centreY);
    for (int32_t k = 0; k < rest; ++k) {
        if (out.triangleCount + 2 > triangleLimit) break;  // not reached: 2m - 5 at most
        insert(ids.data[k]);
    }
    finishHull();
    return true;
}

}  // namespace

bool triangulate(int32_t count, const float *x, const float *y, GraphMemory &memory,
                 Triangulation &result, bool &tooLarge) {
    tooLarge = 6 * int64_t(count) > INT32_MAX;
    if (tooLarge) return false;
    Builder builder(count, x, y, result);
    return builder.run(memory);
}

}  // namespace vor
