/*
 * Turns the edges between sites into one counter-clockwise ring of vertex references per site.
 * buildRings groups the edges by site, sorts each group by the direction of the neighbour, and has
 * Assembler chain the pieces, walking along the box's boundary where consecutive pieces leave a
 * gap there. Rings are built in rank order and moved to input order at the end; the box edges made
 * on the way are collected with their sites. wholeBoxRing instead gives the entire box to one
 * site.
 */
#include "cell_rings.h"

#include <algorithm>
#include <cmath>

#include "edge_clipping.h"
#include "distance_order.h"
#include "exact_predicates.h"
#include "growing_array.h"

namespace vor {

namespace {

// The usable site nearest to (px, py), exactly; of equally near ones the
// smallest input index. -1 when there is none.
int32_t nearestSite(const RankedSites &t, double px, double py) {
    int32_t best = -1;
    double bestDistance = 0;
    const float *x = t.x.data, *y = t.y.data;
    for (int32_t i = 0; i < t.count; ++i) {
        if (!t.usable.data[i]) continue;
        const double distance = roundedDistance2(px, py, x[i], y[i]);
        // Rounded distances settle the clear cases, and the exact comparison runs only when
        // neither is proven nearer. bestDistance must change together with best, or later
        // candidates would be tested against the wrong site.
        if (best >= 0 && provenNearer(bestDistance, distance)) continue;
        if (best < 0 || provenNearer(distance, bestDistance)) {
            best = i;
            bestDistance = distance;
            continue;
        }
        const int order = compareDistances(px, py, x[i], y[i], x[best], y[best]);
        if (order < 0 || (order == 0 && t.siteAt.data[i] < t.siteAt.data[best])) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// A point of the box's boundary by its place on the counter-clockwise walk
// round it: the side (0 bottom, 1 right, 2 top, 3 left) and the distance
// along it, up to a constant. A corner starts the side it leads into.
struct PerimeterPlace {
    int side;
    double along;
};

PerimeterPlace perimeterPlace(const CellBox &box, double x, double y) {
    // The strict comparisons give each corner to a single side: (maxX, minY) fails the first test
    // and becomes {1, minY}. Coordinates are negated on the top and left, where the walk runs
    // towards smaller values, so that along grows on all four sides. The point must lie exactly on
    // the boundary; one inside the box would pass for side 3.
    if (y == box.minY && x < box.maxX) return {0, x};
    if (x == box.maxX && y < box.maxY) return {1, y};
    if (y == box.maxY && x > box.minX) return {2, -x};
    return {3, -y};
}

double cornerAlong(const CellBox &box, int corner) {
    switch (corner) {
    case 0: return box.minX;
    case 1: return box.minY;
    case 2: return -box.maxX;
    default: return -box.maxY;
    }
}

// Builds one ring at a time in scratch arrays that the next assemble overwrites, so the caller has
// to copy both out in between.
struct Assembler {
    const RingInput &in;
    const RankedSites &t;
    const CellBox &box;
    const int32_t *incidence;  // per site, edge * 2 + (1 when the site is site2)
    // Kept from site to site, as a lookup scans all sites: -2 is not looked up yet, -1 is no
    // usable site.
    int32_t nearestToCorner[4] = {-2, -2, -2, -2};
    int32_t *ring;      // scratch for one ring
    int32_t *boxEdges;  // scratch: pairs of vertex references
    int32_t boxEdgeCount = 0;

    EdgeEnd point(int32_t v) const {
        if (isCornerReference(v)) return boxCorner(box, cornerOfReference(v));
        return {in.vertexX[v], in.vertexY[v]};
    }

    bool onBoundary(int32_t v) const {
        if (isCornerReference(v)) return true;
        const EdgeEnd p = point(v);
        return p.x == box.minX || p.x == box.maxX || p.y == box.minY || p.y == box.maxY;
    }

    bool ownsCorner(int32_t site, int corner) {
        if (nearestToCorner[corner] == -2) {
            const EdgeEnd c = boxCorner(box, corner);
            nearestToCorner[corner] = nearestSite(t, c.x, c.y);
        }
        const int32_t best = nearestToCorner[corner];
        if (best < 0) return false;
        const EdgeEnd c = boxCorner(box, corner);
        // Equality counts, so sites equally near a corner each own it, and it appears in the rings
        // of both.
        return compareDistances(c.x, c.y, t.x.data[site], t.y.data[site], t.x.data[best],
                                t.y.data[best]) <= 0;
    }

    void addBoxEdge(int32_t a, int32_t b) {
        boxEdges[2 * boxEdgeCount] = a;
        boxEdges[2 * boxEdgeCount + 1] = b;
        ++boxEdgeCount;
    }

    // From `from` to `to` counter-clockwise along the boundary: the corners
    // strictly between that the site owns (each once per ring, in `used`),
    // appended to the ring at size; the stretches become box edges.
    int32_t walk(int32_t site, int32_t from, int32_t to, int32_t size, unsigned &used) {
        const EdgeEnd a = point(from), b = point(to);
        const PerimeterPlace start = perimeterPlace(box, a.x, a.y);
        const PerimeterPlace end = perimeterPlace(box, b.x, b.y);
        // An end behind the start on the same side needs the full round of 4. On a box from 0 to
        // 10, going from x = 7 to x = 3 on the bottom passes corners 1, 2, 3 and 0.
        int sidesAhead = (end.side - start.side + 4) % 4;
        if (sidesAhead == 0 && end.along < start.along) sidesAhead = 4;
        int32_t previous = from;
        for (int ahead = 1; ahead <= sidesAhead; ++ahead) {
            const int corner = (start.side + ahead) % 4;
            // On the last side the corner counts only when the end lies beyond it; an end exactly
            // at the corner is already the vertex `to` and would be entered twice.
            if (ahead == sidesAhead && !(end.along > cornerAlong(box, corner))) break;
            if ((used & (1u << corner)) != 0 || !ownsCorner(site, corner)) continue;
            used |= 1u << corner;
            ring[size++] = cornerReference(corner);
            addBoxEdge(previous, cornerReference(corner));
            previous = cornerReference(corner);
        }
        addBoxEdge(previous, to);
        return size;
    }

    // The site's ring in `ring`, its box edges in `boxEdges`; returns the
    // ring's size, 0 for an empty cell.
    int32_t assemble(int32_t site, int32_t begin, int32_t end) {
        boxEdgeCount = 0;
        const int32_t count = end - begin;
        if (count == 0) return 0;
        int32_t size = 0;
        unsigned used = 0;
        for (int32_t k = 0; k < count; ++k) {
            // Piece 7 is edge 3 seen from its site2: it runs from entry 7 of edgeVertices to entry
            // 6, against the direction site1 sees. A lone piece is its own successor, and the walk
            // then leads from its end back to its start.
            const int32_t piece = incidence[begin + k];
            const int32_t next = incidence[begin + (k + 1 == count ? 0 : k + 1)];
            const int32_t *v = in.edgeVertices + 2 * int64_t(piece >> 1);
            const int32_t *w = in.edgeVertices + 2 * int64_t(next >> 1);
            const int32_t pieceStart = v[piece & 1], pieceEnd = v[1 - (piece & 1)];
            const int32_t nextStart = w[next & 1];
            ring[size++] = pieceStart;
            // The next piece enters the shared vertex as its own start; entering it here too would
            // repeat it.
            if (pieceEnd == nextStart) continue;
            ring[size++] = pieceEnd;
            if (onBoundary(pieceEnd) && onBoundary(nextStart))
                size = walk(site, pieceEnd, nextStart, size, used);
        }
        // The negated comparison also rejects a NaN area. The box edges go with the ring, so that
        // none is left for an empty cell.
        if (size < 3 || !(twiceArea(ring, size) > 0)) {
            boxEdgeCount = 0;
            return 0;
        }
        return size;
    }

    double twiceArea(const int32_t *r, int32_t size) const {
        double sum = 0;
        EdgeEnd previous = point(r[size - 1]);
        for (int32_t k = 0; k < size; ++k) {
            const EdgeEnd p = point(r[k]);
            // Measured from the box's centre: for a small box far from the origin the raw products
            // would be large and nearly cancel, and the sign that assemble tests could be lost to
            // rounding.
            sum += (previous.x - box.centreX) * (p.y - box.centreY) -
                   (p.x - box.centreX) * (previous.y - box.centreY);
            previous = p;
        }
        return sum;
    }
};

// A number in [0, 4) that grows with the angle of (dx, dy) from 0 up to
// 2 pi, as the order below does (up to rounding).
// Without branches on the quadrant, which no predictor guesses.
double pseudoAngle(double dx, double dy) {
    const double sum = std::fabs(dx) + std::fabs(dy);
    // The four diagonals give 0.5, 1.5, 2.5 and 3.5: for (-1, -1), p is -0.5 and 2 - p is 2.5. A
    // zero vector gives 0 instead of a division by zero.
    const double p = sum > 0 ? dy / sum : 0;
    return dx < 0 ? 2 - p : p + (dy < 0 ? 4.0 : 0.0);
}

// Counter-clockwise order of the neighbours' directions around a site:
// the upper half-plane (from angle 0 up to, not including, pi) first, then
// the exact turn within a half.
struct AngularOrder {
    const float *x;
    const float *y;
    float sx;
    float sy;
    // Angle pi belongs here, so two directions within one half are never opposite and the sign of
    // their turn orders them consistently.
    bool lowerHalf(int32_t a) const { return y[a] < sy || (y[a] == sy && x[a] < sx); }
    bool operator()(int32_t a, int32_t b) const {
        const bool lowA = lowerHalf(a), lowB = lowerHalf(b);
        if (lowA != lowB) return lowB;
        const int turn = orientFloats(sx, sy, x[a], y[a], x[b], y[b]);
        if (turn != 0) return turn > 0;
        return a < b;
    }
};

}  // namespace

// Returns false with tooLarge set when a count would pass int32_t, and with tooLarge untouched
// when memory fails, so the caller has to clear it beforehand. The sites of in.edgeSites are
// ranks.
bool buildRings(const RingInput &in, Allocator &memory, Rings &rings, bool &tooLarge) {
    const RankedSites &t = *in.sites;
    const int32_t n = t.count;
    if (2 * int64_t(in.edgeCount) > INT32_MAX) {
        tooLarge = true;
        return false;
    }
    OwnedArray<int32_t> offsets, incidence;
    if (!offsets.allocate(memory, size_t(n) + 1) ||
        !incidence.allocate(memory, 2 * size_t(in.edgeCount)))
        return false;
    int32_t *start = offsets.data;
    std::fill(start, start + n + 1, 0);
    const int32_t *sites = in.edgeSites;
    for (int32_t e = 0; e < in.edgeCount; ++e) {
        ++start[sites[2 * e] + 1];
        ++start[sites[2 * e + 1] + 1];
    }
    int32_t maxDegree = 0;
    for (int32_t s = 0; s < n; ++s) {
        maxDegree = std::max(maxDegree, start[s + 1]);
        start[s + 1] += start[s];
    }
    for (int32_t e = 0; e < in.edgeCount; ++e)
        for (int side = 0; side < 2; ++side) {
            const int32_t s = sites[2 * e + side];
            incidence.data[start[s]++] = 2 * e + side;
        }
    // Filling has moved each start to the end of its row, where the next row begins. With degrees
    // 2 and 3 the starts 0, 2, 5 have become 2, 5, 5; shifting from the top down, so that no value
    // is overwritten before it is used, restores them.
    for (int32_t s = n; s > 0; --s) start[s] = start[s - 1];
    start[0] = 0;

    // Each site's pieces in angular order of their neighbours.
    const float *x = t.x.data, *y = t.y.data;
    for (int32_t s = 0; s < n; ++s) {
        const int32_t begin = start[s], end = start[s + 1];
        if (end - begin < 2) continue;
        const AngularOrder order{x, y, x[s], y[s]};
        int32_t *piece = incidence.data + begin;
        const int32_t count = end - begin;
        if (count <= 16) {
            // First by a rounded pseudo-angle, then an insertion sort by the
            // exact order, which finds the rows already (or all but) sorted.
            // The incidence names its edge, and so the neighbour.
            double key[16];
            int32_t other[16];
            for (int32_t i = 0; i < count; ++i) {
                // The lowest bit of an incidence is its side, so flipping it gives the site across
                // the edge: piece 6 looks up sites[7].
                other[i] = sites[piece[i] ^ 1];
                key[i] = pseudoAngle(double(x[other[i]]) - x[s], double(y[other[i]]) - y[s]);
            }
            for (int32_t i = 1; i < count; ++i) {
                const int32_t p = piece[i], o = other[i];
                const double k = key[i];
                int32_t j = i;
                for (; j > 0 && k < key[j - 1]; --j) {
                    piece[j] = piece[j - 1];
                    other[j] = other[j - 1];
                    key[j] = key[j - 1];
                }
                piece[j] = p;
                other[j] = o;
                key[j] = k;
            }
            for (int32_t i = 1; i < count; ++i) {
                const int32_t p = piece[i], o = other[i];
                int32_t j = i;
                for (; j > 0 && order(o, other[j - 1]); --j) {
                    piece[j] = piece[j - 1];
                    other[j] = other[j - 1];
                }
                piece[j] = p;
                other[j] = o;
            }
        } else {
            std::sort(piece, piece + count, [&order, sites](int32_t a, int32_t b) {
                return order(sites[a ^ 1], sites[b ^ 1]);
            });
        }
    }

    // Each piece enters at most two vertices, and `used` admits each corner once. Box edges number
    // at most one per gap plus one per corner, which fits in maxDegree + 5 pairs. The assembler
    // itself checks neither bound.
    const int64_t ringBound = 2 * int64_t(maxDegree) + 4;
    OwnedArray<int32_t> ring, boxEdges;
    if (!ring.allocate(memory, size_t(ringBound)) ||
        !boxEdges.allocate(memory, 2 * (size_t(maxDegree) + 5)))
        return false;
    Assembler assembler{in, t, *in.box, incidence.data, {-2, -2, -2, -2}, ring.data,
                        boxEdges.data, 0};

    // The rings in rank order, then each moved to its input site's place.
    OwnedArray<int32_t> rankStart;
    if (!rankStart.allocate(memory, size_t(n) + 1)) return false;
    GrowingArray<int32_t> byRank, boxVertices, boxSites;
    rankStart.data[0] = 0;
    for (int32_t s = 0; s < n; ++s) {
        int32_t size = 0;
        if (t.usable.data[s]) {
            size = assembler.assemble(s, start[s], start[s + 1]);
            const int32_t box = assembler.boxEdgeCount;
            if (byRank.count + size > INT32_MAX || boxSites.count + box > INT32_MAX) {
                tooLarge = true;
                return false;
            }
            if (!byRank.reserveMore(memory, size) || !boxVertices.reserveMore(memory, 2 * box) ||
                !boxSites.reserveMore(memory, box))
                return false;
            std::copy(ring.data, ring.data + size, byRank.items.data + byRank.count);
            byRank.count += size;
            std::copy(boxEdges.data, boxEdges.data + 2 * box,
                      boxVertices.items.data + boxVertices.count);
            boxVertices.count += 2 * box;
            // Box edges stay in rank order, unlike the rings, but carry the input index of their
            // site.
            std::fill(boxSites.items.data + boxSites.count,
                      boxSites.items.data + boxSites.count + box, t.siteAt.data[s]);
            boxSites.count += box;
        }
        rankStart.data[s + 1] = rankStart.data[s] + size;
    }
    if (!rings.offsets.allocate(memory, size_t(n) + 1) ||
        !rings.vertices.allocate(memory, size_t(byRank.count)))
        return false;
    int32_t *cellStart = rings.offsets.data;
    cellStart[0] = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t r = t.rankOf.data[i];
        const int32_t *from = byRank.items.data + rankStart.data[r];
        const int32_t size = rankStart.data[r + 1] - rankStart.data[r];
        std::copy(from, from + size, rings.vertices.data + cellStart[i]);
        cellStart[i + 1] = cellStart[i] + size;
    }
    rings.boxEdgeCount = int32_t(boxSites.count);
    std::swap(rings.boxEdgeVertices.data, boxVertices.items.data);
    std::swap(rings.boxEdgeSites.data, boxSites.items.data);
    return true;
}

// Fits a box in which one site is nearest throughout, since the centre alone decides which. With
// no usable site the rings are all empty, and that still counts as success.
bool wholeBoxRing(const RankedSites &t, const CellBox &box, Allocator &memory, Rings &rings) {
    const int32_t n = t.count;
    const int32_t nearest = nearestSite(t, box.centreX, box.centreY);
    const int32_t owner = nearest >= 0 ? t.siteAt.data[nearest] : -1;
    const int32_t size = owner >= 0 ? 4 : 0;
    if (!rings.offsets.allocate(memory, size_t(n) + 1) ||
        !rings.vertices.allocate(memory, size_t(size)) ||
        !rings.boxEdgeVertices.allocate(memory, 2 * size_t(size)) ||
        !rings.boxEdgeSites.allocate(memory, size_t(size)))
        return false;
    // The offsets step up once, just after the owner: with four sites and owner 2 they are 0, 0,
    // 0, 4, 4.
    for (int32_t s = 0; s <= n; ++s) rings.offsets.data[s] = s > owner && owner >= 0 ? size : 0;
    for (int32_t k = 0; k < size; ++k) {
        rings.vertices.data[k] = cornerReference(k);
        rings.boxEdgeVertices.data[2 * k] = cornerReference(k);
        rings.boxEdgeVertices.data[2 * k + 1] = cornerReference((k + 1) % 4);
        rings.boxEdgeSites.data[k] = owner;
    }
    rings.boxEdgeCount = size;
    return true;
}

}  // namespace vor
