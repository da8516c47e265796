// Sites are added in the order of a Hilbert curve over their box, so that
// each one is found by a short walk from the triangle of the one before
// it, and their coordinates are copied in that order, so that the walk and
// the flips read nearby memory. A site inside the triangulation splits the
// triangle (or the edge) that holds it; a site outside is joined to every
// hull edge it sees; then the edges opposite it are flipped until each one
// passes the empty-circle test (Lawson). A site that repeats one already
// added becomes its copy. The first triangle is a Delaunay triangle of all
// the sites (see chooseSeed). Every decision is an exact predicate on the
// input floats; the rounded values (the curve's keys) only choose the order.
#include "delaunay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "distance_order.h"
#include "exact_predicates.h"

namespace vor {

namespace {

constexpr int32_t NONE = -1;

int32_t nextCorner(int32_t h) { return h % 3 == 2 ? h - 2 : h + 1; }
int32_t previousCorner(int32_t h) { return h % 3 == 0 ? h + 2 : h - 1; }

// The position of cell (x, y) of a 2^16 x 2^16 grid along a Hilbert curve.
uint32_t hilbertIndex(uint32_t x, uint32_t y) {
    constexpr uint32_t SIDE = 1u << 16;
    uint32_t index = 0;
    for (uint32_t half = SIDE / 2; half > 0; half /= 2) {
        const uint32_t rx = (x & half) != 0 ? 1 : 0, ry = (y & half) != 0 ? 1 : 0;
        index += half * half * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = SIDE - 1 - x;
                y = SIDE - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return index;
}

class Builder {
public:
    Builder(int32_t count, const float *x, const float *y, Triangulation &out)
        : n(count), inputX(x), inputY(y), out(out) {}

    bool run(Allocator &memory);

private:
    int orient(int32_t a, int32_t b, int32_t c) const {
        return orientFloats(x[a], y[a], x[b], y[b], x[c], y[c]);
    }
    bool inCircle(int32_t a, int32_t b, int32_t c, int32_t d) const {
        return incircleFloats(x[a], y[a], x[b], y[b], x[c], y[c], x[d], y[d]) > 0;
    }
    bool sameSite(int32_t a, int32_t b) const { return x[a] == x[b] && y[a] == y[b]; }

    bool inCurveOrder(Allocator &memory);
    bool chooseSeed(int32_t seed[3]);
    void lineOnly();
    void insert(int32_t p);
    void addOutside(int32_t p, int32_t e);
    void splitTriangle(int32_t t, int32_t p);
    void splitEdge(int32_t h, int32_t p);
    int32_t newTriangle(int32_t a, int32_t b, int32_t c);
    int32_t addTriangle(int32_t a, int32_t b, int32_t c, int32_t ab, int32_t bc, int32_t ca);
    void link(int32_t h, int32_t twin);
    void legalize(int32_t h);
    void finishHull();
    void toInputIndices();

    const int32_t n;
    const float *inputX;
    const float *inputY;
    Triangulation &out;
    // The finite sites in curve order: local index k is input site inputOf[k].
    int32_t m = 0;
    OwnedArray<float> localX;
    OwnedArray<float> localY;
    OwnedArray<int32_t> inputOf;
    OwnedArray<int32_t> copyOf;  // local index of each local site's first copy
    const float *x = nullptr;
    const float *y = nullptr;
    int32_t *corners = nullptr;
    int32_t *halfEdges = nullptr;
    int32_t triangleLimit = 0;
    OwnedArray<int32_t> hullNext;  // NONE for a site not on the hull
    OwnedArray<int32_t> hullPrevious;
    OwnedArray<int32_t> hullEdge;  // the half-edge from a hull site to the next
    OwnedArray<int32_t> stack;
    int32_t stackLimit = 0;
    int32_t hullStart = NONE;
    int32_t lastTriangle = 0;
};

// The finite sites sorted by their cell of a Hilbert curve over the box of
// the finite sites, then by input index (so copies of a site come out
// lowest index first), and copied in that order.
bool Builder::inCurveOrder(Allocator &memory) {
    OwnedArray<uint64_t> keys;
    if (!keys.allocate(memory, std::size_t(n))) return false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!std::isfinite(inputX[i]) || !std::isfinite(inputY[i])) continue;
        if (m == 0) {
            minX = maxX = inputX[i];
            minY = maxY = inputY[i];
        }
        minX = std::min<double>(minX, inputX[i]);
        maxX = std::max<double>(maxX, inputX[i]);
        minY = std::min<double>(minY, inputY[i]);
        maxY = std::max<double>(maxY, inputY[i]);
        keys.data[m++] = uint64_t(uint32_t(i));
    }
    const double scaleX = maxX > minX ? 65535.0 / (maxX - minX) : 0;
    const double scaleY = maxY > minY ? 65535.0 / (maxY - minY) : 0;
    for (int32_t k = 0; k < m; ++k) {
        const int32_t i = int32_t(keys.data[k]);
        // Both scales are finite: the box of floats is at most 2^129 wide.
        const auto cell = [](double v) {
            return uint32_t(std::min(std::max(v, 0.0), 65535.0));
        };
        const uint32_t cx = cell((inputX[i] - minX) * scaleX);
        const uint32_t cy = cell((inputY[i] - minY) * scaleY);
        keys.data[k] |= uint64_t(hilbertIndex(cx, cy)) << 32;
    }
    std::sort(keys.data, keys.data + m);
    if (!localX.allocate(memory, std::size_t(m)) || !localY.allocate(memory, std::size_t(m)) ||
        !inputOf.allocate(memory, std::size_t(m)) || !copyOf.allocate(memory, std::size_t(m)))
        return false;
    for (int32_t k = 0; k < m; ++k) {
        const int32_t i = int32_t(uint32_t(keys.data[k]));
        inputOf.data[k] = i;
        localX.data[k] = inputX[i];
        localY.data[k] = inputY[i];
        copyOf.data[k] = k;
    }
    x = localX.data;
    y = localY.data;
    return true;
}

// The first triangle: i0 nearest the centre of the sites' box, i1 its
// nearest site, and the site that makes the Delaunay triangle on one side
// of i0 i1 (a nearest pair is a Delaunay edge, and of the circles through
// i0, i1 and a site on that side, the one that holds no other such site).
// Each is the first of its copies. False when all sites lie on one line.
bool Builder::chooseSeed(int32_t seed[3]) {
    double minX = x[0], maxX = minX, minY = y[0], maxY = minY;
    for (int32_t i = 0; i < m; ++i) {
        minX = std::min<double>(minX, x[i]);
        maxX = std::max<double>(maxX, x[i]);
        minY = std::min<double>(minY, y[i]);
        maxY = std::max<double>(maxY, y[i]);
    }
    const double midX = 0.5 * minX + 0.5 * maxX, midY = 0.5 * minY + 0.5 * maxY;
    int32_t i0 = 0;
    double best = std::numeric_limits<double>::infinity();
    for (int32_t i = 0; i < m; ++i) {
        const double dx = x[i] - midX, dy = y[i] - midY, d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            i0 = i;
        }
    }
    // The rounded squared distances find the nearest up to their rounding
    // (a relative error below 2^-50); the exact test decides among the few
    // within 2^-40 of the least.
    double least = std::numeric_limits<double>::infinity();
    for (int32_t i = 0; i < m; ++i) {
        if (sameSite(i, i0)) continue;
        const double dx = double(x[i]) - x[i0], dy = double(y[i]) - y[i0];
        least = std::min(least, dx * dx + dy * dy);
    }
    int32_t i1 = NONE;
    for (int32_t i = 0; i < m; ++i) {
        if (sameSite(i, i0)) continue;
        const double dx = double(x[i]) - x[i0], dy = double(y[i]) - y[i0];
        if (dx * dx + dy * dy > least * (1 + 0x1p-40)) continue;
        if (i1 == NONE || compareDistances(x[i0], y[i0], x[i], y[i], x[i1], y[i1]) < 0) i1 = i;
    }
    if (i1 == NONE) return false;
    for (int side = 0; side < 2; ++side) {
        const int32_t a = side == 0 ? i0 : i1, b = side == 0 ? i1 : i0;
        int32_t c = NONE;
        for (int32_t i = 0; i < m; ++i)
            if (orient(a, b, i) > 0 && (c == NONE || inCircle(a, b, c, i))) c = i;
        if (c != NONE) {
            seed[0] = a;
            seed[1] = b;
            seed[2] = c;
            return true;
        }
    }
    return false;
}

// Sites on one line: no triangles; the hull is the line's two ends.
void Builder::lineOnly() {
    int32_t *line = out.line.data;
    for (int32_t k = 0; k < m; ++k) line[k] = k;
    std::sort(line, line + m, [&](int32_t a, int32_t b) {
        if (y[a] != y[b]) return y[a] < y[b];
        if (x[a] != x[b]) return x[a] < x[b];
        return a < b;
    });
    int32_t distinct = 0;
    for (int32_t k = 0; k < m; ++k) {
        const int32_t i = line[k];
        if (distinct > 0 && sameSite(i, line[distinct - 1])) {
            copyOf.data[i] = line[distinct - 1];
            continue;
        }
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

// Joins p, outside the hull, to the run of hull edges it sees around the
// edge from e.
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
    const int32_t t1 = newTriangle(p, b, c);
    link(t + 1, t1 + 2);
    link(t1 + 1, bc);
    if (g == NONE) {
        link(t, NONE);
        link(t1, NONE);
        hullNext.data[a] = p;
        hullPrevious.data[p] = a;
        hullNext.data[p] = b;
        hullPrevious.data[b] = p;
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
    const int32_t s1 = newTriangle(p, a, d);
    link(s1, t);
    link(s1 + 1, ad);
    link(s1 + 2, s + 1);
    legalize(t + 2);
    legalize(t1 + 1);
    legalize(s + 2);
    legalize(s1 + 1);
}

// Walks from the last triangle made towards p (the walk cannot cycle in a
// Delaunay triangulation; a bound and a scan guard it all the same), then
// joins p where the walk ends: outside a hull edge, in a triangle, on an
// edge, or on a site it repeats.
void Builder::insert(int32_t p) {
    int32_t t = 3 * lastTriangle;
    const int32_t limit = 3 * out.triangleCount + 16;
    bool found = false;
    for (int32_t step = 0; step < limit && !found; ++step) {
        found = true;
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t h = t + k;
            if (orient(corners[h], corners[nextCorner(h)], p) >= 0) continue;
            found = false;
            if (halfEdges[h] == NONE) {
                addOutside(p, corners[h]);
                lastTriangle = out.triangleCount - 1;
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
    if (!found) {
        // Outside the hull: a hull edge sees it.
        int32_t e = hullStart;
        while (orient(e, hullNext.data[e], p) >= 0) {
            e = hullNext.data[e];
            if (e == hullStart) return;  // not reached for exact predicates
        }
        addOutside(p, e);
        lastTriangle = out.triangleCount - 1;
        return;
    }
    int32_t onEdge = NONE;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t h = t + k;
        if (sameSite(corners[h], p)) {
            copyOf.data[p] = corners[h];
            return;
        }
        if (orient(corners[h], corners[nextCorner(h)], p) == 0) onEdge = h;
    }
    if (onEdge != NONE)
        splitEdge(onEdge, p);
    else
        splitTriangle(t, p);
    lastTriangle = out.triangleCount - 1;
}

// The hull without the sites inside its edges, from its lowest site.
void Builder::finishHull() {
    int32_t *hull = out.hull.data;
    int32_t count = 0;
    int32_t v = hullStart;
    do {
        if (orient(hullPrevious.data[v], v, hullNext.data[v]) != 0) hull[count++] = v;
        v = hullNext.data[v];
    } while (v != hullStart && count < m);
    int32_t lowest = 0;
    for (int32_t k = 1; k < count; ++k) {
        const int32_t a = hull[k], b = hull[lowest];
        if (y[a] < y[b] || (y[a] == y[b] && x[a] < x[b])) lowest = k;
    }
    std::rotate(hull, hull + lowest, hull + count);
    out.hullCount = count;
}

void Builder::toInputIndices() {
    const int32_t *input = inputOf.data;
    for (int32_t k = 0; k < 3 * out.triangleCount; ++k) corners[k] = input[corners[k]];
    for (int32_t k = 0; k < out.hullCount; ++k) out.hull.data[k] = input[out.hull.data[k]];
    for (int32_t k = 0; k < out.lineCount; ++k) out.line.data[k] = input[out.line.data[k]];
    for (int32_t k = 0; k < m; ++k) out.firstCopy.data[input[k]] = input[copyOf.data[k]];
}

bool Builder::run(Allocator &memory) {
    if (!out.firstCopy.allocate(memory, std::size_t(n))) return false;
    std::fill(out.firstCopy.data, out.firstCopy.data + n, NONE);
    if (!inCurveOrder(memory)) return false;
    if (m == 0) return true;
    int32_t seed[3];
    if (!chooseSeed(seed)) {
        if (!out.line.allocate(memory, std::size_t(m)) || !out.hull.allocate(memory, 2))
            return false;
        lineOnly();
        toInputIndices();
        return true;
    }
    // At most 2m - 5 triangles for m sites. The edges waiting for a flip
    // test all lie opposite the site just added, on the link of its star:
    // fewer than the sites.
    triangleLimit = 2 * m;
    const std::size_t slots = 3 * std::size_t(triangleLimit);
    stackLimit = m + 8;
    if (!out.corners.allocate(memory, slots) || !out.halfEdges.allocate(memory, slots) ||
        !hullNext.allocate(memory, std::size_t(m)) ||
        !hullPrevious.allocate(memory, std::size_t(m)) ||
        !hullEdge.allocate(memory, std::size_t(m)) ||
        !stack.allocate(memory, std::size_t(stackLimit)) ||
        !out.hull.allocate(memory, std::size_t(m)))
        return false;
    corners = out.corners.data;
    halfEdges = out.halfEdges.data;
    std::fill(hullNext.data, hullNext.data + m, NONE);

    const int32_t a = seed[0], b = seed[1], c = seed[2];
    addTriangle(a, b, c, NONE, NONE, NONE);
    hullNext.data[a] = b;
    hullNext.data[b] = c;
    hullNext.data[c] = a;
    hullPrevious.data[a] = c;
    hullPrevious.data[b] = a;
    hullPrevious.data[c] = b;
    hullStart = a;
    for (int32_t k = 0; k < m; ++k) {
        if (k == a || k == b || k == c) continue;
        if (out.triangleCount + 2 > triangleLimit) break;  // not reached: 2m - 5 at most
        insert(k);
    }
    finishHull();
    toInputIndices();
    return true;
}

}  // namespace

bool triangulate(int32_t count, const float *x, const float *y, Allocator &memory,
                 Triangulation &result, bool &tooLarge) {
    tooLarge = 6 * int64_t(count) > INT32_MAX;
    if (tooLarge) return false;
    Builder builder(count, x, y, result);
    return builder.run(memory);
}

}  // namespace vor
