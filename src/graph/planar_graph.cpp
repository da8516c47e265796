// The graph from the triangulation's combinatorics: the sites ranked by
// place and the triangles oriented and sorted by rank (site_ranks.h), their
// edges paired, cocircular triangles grouped into one vertex each, every
// Delaunay edge between two groups (or with an open side) clipped to the
// box as a Voronoi edge, and the edges round each site joined into its
// ring. Positions come from the input floats, each computed once: a
// vertex's circumcentre, an edge's crossing of the box from its line.
#include "planar_graph.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cell_rings.h"
#include "delaunay_edges.h"
#include "edge_clipping.h"
#include "exact_predicates.h"
#include "growing_array.h"
#include "site_ranks.h"
#include "vertex_groups.h"

namespace vor {

namespace {

// Keeps the triples of three distinct usable sites that are not collinear,
// as counter-clockwise ranks. Returns their count; unchanged tells whether
// every triangle was kept as it came.
int32_t orientTriangles(const DelaunayTopology &t, const RankedSites &ranks, int32_t *out,
                        bool &unchanged) {
    unchanged = true;
    const float *x = ranks.x.data, *y = ranks.y.data;
    int32_t count = 0;
    for (int32_t k = 0; k < t.triangleCount; ++k) {
        int32_t r[3];
        bool usable = true;
        for (int i = 0; i < 3; ++i) {
            const int32_t s = t.triangleSites[3 * int64_t(k) + i];
            usable = usable && s >= 0 && s < t.siteCount;
            r[i] = usable ? ranks.rankOf.data[s] : -1;
            usable = usable && ranks.usable.data[r[i]];
        }
        unchanged = unchanged && usable && r[0] != r[1] && r[1] != r[2] && r[0] != r[2];
        if (!usable || r[0] == r[1] || r[1] == r[2] || r[0] == r[2]) continue;
        const int turn = orientFloats(x[r[0]], y[r[0]], x[r[1]], y[r[1]], x[r[2]], y[r[2]]);
        unchanged = unchanged && turn > 0;
        if (turn == 0) continue;
        if (turn < 0) std::swap(r[1], r[2]);
        std::copy(r, r + 3, out + 3 * int64_t(count));
        ++count;
    }
    return count;
}

struct EdgeClipper {
    const RankedSites &t;
    const CellBox &box;
    const DelaunayEdges &delaunay;
    const VertexGroups &groups;  // empty without triangles

    int32_t groupOf(int32_t triangle) const {
        return triangle < 0 ? -1 : groups.root.data[triangle];
    }

    EdgeEnd endOf(int32_t group) const {
        if (group < 0) return {NAN, NAN};
        return {groups.x.data[group], groups.y.data[group]};
    }

    // Delaunay edge k as a Voronoi edge inside the box: false when it has
    // none. from lies at the group right of p -> q, to at the left one.
    bool clip(int32_t k, ClippedEnd &from, ClippedEnd &to, int32_t &fromGroup,
              int32_t &toGroup) const {
        const DelaunayEdge &e = delaunay.edges.data[k];
        fromGroup = groupOf(e.right);
        toGroup = groupOf(e.left);
        if (fromGroup >= 0 && fromGroup == toGroup) return false;
        const float *x = t.x.data, *y = t.y.data;
        return clipEdge({x[e.p], y[e.p]}, {x[e.q], y[e.q]}, box, endOf(fromGroup),
                        endOf(toGroup), from, to);
    }
};

// References to crossings before they have vertex indices, below the
// corners' (cell_rings.h).
inline int32_t crossingReference(int32_t k) { return -6 - k; }
inline bool isCrossingReference(int32_t v) { return v <= -6; }
inline int32_t crossingOfReference(int32_t v) { return -6 - v; }

struct SortedTriangles {
    OwnedArray<int32_t> corners;     // three per triangle
    OwnedArray<int32_t> neighbours;  // the pairing, renumbered, when given
};

// Counting sort of the triangles by their lowest rank; neighbours (may be
// null) renumbered to match.
bool sortTriangles(const int32_t *triangles, int32_t count, const int32_t *neighbours,
                   int32_t siteCount, Allocator &memory, SortedTriangles &out) {
    OwnedArray<int32_t> start, newIndex;
    if (!out.corners.allocate(memory, 3 * size_t(count)) ||
        !start.allocate(memory, size_t(siteCount) + 1) ||
        !newIndex.allocate(memory, size_t(count)))
        return false;
    auto lowest = [triangles](int32_t k) {
        const int32_t *c = triangles + 3 * int64_t(k);
        return std::min({c[0], c[1], c[2]});
    };
    int32_t *first = start.data;
    std::fill(first, first + siteCount + 1, 0);
    for (int32_t k = 0; k < count; ++k) ++first[lowest(k) + 1];
    for (int32_t s = 0; s < siteCount; ++s) first[s + 1] += first[s];
    for (int32_t k = 0; k < count; ++k) {
        const int32_t to = first[lowest(k)]++;
        newIndex.data[k] = to;
        std::copy(triangles + 3 * int64_t(k), triangles + 3 * int64_t(k) + 3,
                  out.corners.data + 3 * int64_t(to));
    }
    if (neighbours == nullptr) return true;
    if (!out.neighbours.allocate(memory, 3 * size_t(count))) return false;
    for (int32_t k = 0; k < count; ++k)
        for (int c = 0; c < 3; ++c) {
            const int64_t o = neighbours[3 * int64_t(k) + c];
            // Out of range stays out of range: the pairing is checked later.
            int32_t renamed = -1;
            if (o >= 3 * int64_t(count))
                renamed = int32_t(3 * int64_t(count));
            else if (o >= 0)
                renamed = int32_t(3 * int64_t(newIndex.data[o / 3]) + o % 3);
            out.neighbours.data[3 * int64_t(newIndex.data[k]) + c] = renamed;
        }
    return true;
}

template <typename T>
void release(OwnedArray<T> &array) {
    Allocator::release(array.data);
    array.data = nullptr;
}

bool tooMany(int64_t count, bool &tooLarge) {
    if (count <= INT32_MAX) return false;
    tooLarge = true;
    return true;
}

// The graph without vertices, edges or cells.
bool emptyGraph(Allocator &memory, PlanarGraph &graph) {
    graph.vertexCount = 0;
    graph.edgeCount = 0;
    if (!graph.cellOffsets.allocate(memory, size_t(graph.siteCount) + 1) ||
        !graph.cellVertices.allocate(memory, 0) || !graph.vertexX.allocate(memory, 0) ||
        !graph.vertexY.allocate(memory, 0) || !graph.edgeVertices.allocate(memory, 0) ||
        !graph.edgeSites.allocate(memory, 0))
        return false;
    std::fill(graph.cellOffsets.data, graph.cellOffsets.data + graph.siteCount + 1, 0);
    return true;
}

}  // namespace

bool buildPlanarGraph(const DelaunayTopology &topology, const CellBox &box, bool boxHasArea,
                      Allocator &memory, PlanarGraph &graph, bool &tooLarge) {
    tooLarge = false;
    const DelaunayTopology &t = topology;
    graph.siteCount = std::max(t.siteCount, 0);
    const int32_t inputTriangles = std::max(t.triangleCount, 0);
    if (tooMany(3 * int64_t(inputTriangles), tooLarge)) return false;
    RankedSites ranks;
    if (!rankSites(t, memory, ranks) ||
        !graph.triangles.allocate(memory, 3 * size_t(inputTriangles)))
        return false;
    int32_t *triangles = graph.triangles.data;
    bool unchanged = false;
    const int32_t triangleCount = orientTriangles(t, ranks, triangles, unchanged);
    graph.triangleCount = triangleCount;
    // Built on ranks; the triangles leave with input indices.
    struct ToInput {
        int32_t *triangles;
        int64_t count;
        const int32_t *siteAt;
        ~ToInput() {
            for (int64_t i = 0; i < count; ++i) triangles[i] = siteAt[triangles[i]];
        }
    } toInput{triangles, 3 * int64_t(triangleCount), ranks.siteAt.data};
    if (!boxHasArea) return emptyGraph(memory, graph);

    DelaunayEdges delaunay;
    VertexGroups groups;
    // The triangles sorted by their lowest rank, with the triangulation's
    // own pairing of edges where it still fits them (else the edges are
    // paired here).
    const bool paired = unchanged && t.triangleNeighbours != nullptr;
    SortedTriangles sorted;
    if (!sortTriangles(triangles, triangleCount, paired ? t.triangleNeighbours : nullptr,
                       graph.siteCount, memory, sorted))
        return false;
    if (triangleCount > 0) {
        const int32_t *work = sorted.corners.data;
        bool consistent = false;
        if (paired && !edgesOfHalfEdges(work, triangleCount, sorted.neighbours.data, memory,
                                        delaunay, consistent, tooLarge))
            return false;
        if (!consistent && !edgesOfTriangles(work, triangleCount, graph.siteCount, memory,
                                             delaunay, tooLarge))
            return false;
        if (!groupVertices(ranks, work, triangleCount, delaunay, memory, groups)) return false;
    } else if (!edgesOfPairs(t, ranks, memory, delaunay, tooLarge)) {
        return false;
    }
    const EdgeClipper clipper{ranks, box, delaunay, groups};

    // The edges, their ends as references: a group, a corner, or a
    // crossing (numbered in order). Then the groups that are vertices of
    // kept edges take the first indices, the crossings the next.
    OwnedArray<int32_t> edgeVertices, edgeSites, vertexOfGroup;
    if (!edgeVertices.allocate(memory, 2 * size_t(delaunay.count)) ||
        !edgeSites.allocate(memory, 2 * size_t(delaunay.count)) ||
        !vertexOfGroup.allocate(memory, size_t(triangleCount)))
        return false;
    int32_t *vertexOf = vertexOfGroup.data;
    std::fill(vertexOf, vertexOf + triangleCount, -1);
    // The crossing points: a few per box side's length in sites, so far
    // fewer than the edges.
    GrowingArray<double> crossingX, crossingY;
    int32_t written = 0;
    ClippedEnd ends[2];
    int32_t endGroups[2];
    for (int32_t k = 0; k < delaunay.count; ++k) {
        if (!clipper.clip(k, ends[0], ends[1], endGroups[0], endGroups[1])) continue;
        for (int i = 0; i < 2; ++i) {
            int32_t v;
            if (ends[i].kind == EndKind::Vertex) {
                v = endGroups[i];
                vertexOf[v] = 0;
            } else if (ends[i].kind == EndKind::Corner) {
                v = cornerReference(ends[i].corner);
            } else {
                if (tooMany(crossingX.count + 7, tooLarge)) return false;
                v = crossingReference(int32_t(crossingX.count));
                if (!crossingX.push(memory, ends[i].x) || !crossingY.push(memory, ends[i].y))
                    return false;
            }
            edgeVertices.data[2 * written + i] = v;
        }
        edgeSites.data[2 * written] = delaunay.edges.data[k].p;
        edgeSites.data[2 * written + 1] = delaunay.edges.data[k].q;
        ++written;
    }
    int64_t interiorCount = 0;
    for (int32_t g = 0; g < triangleCount; ++g)
        if (vertexOf[g] == 0) vertexOf[g] = int32_t(interiorCount++);
    if (tooMany(interiorCount + crossingX.count + 4, tooLarge)) return false;
    const size_t vertexBound = size_t(interiorCount + crossingX.count) + 4;
    if (!graph.vertexX.allocate(memory, vertexBound) ||
        !graph.vertexY.allocate(memory, vertexBound))
        return false;
    double *vx = graph.vertexX.data, *vy = graph.vertexY.data;
    for (int32_t g = 0; g < triangleCount; ++g)
        if (vertexOf[g] >= 0) {
            vx[vertexOf[g]] = groups.x.data[g];
            vy[vertexOf[g]] = groups.y.data[g];
        }
    std::copy(crossingX.items.data, crossingX.items.data + crossingX.count, vx + interiorCount);
    std::copy(crossingY.items.data, crossingY.items.data + crossingY.count, vy + interiorCount);
    int32_t nextVertex = int32_t(interiorCount + crossingX.count);
    for (int64_t i = 0; i < 2 * int64_t(written); ++i) {
        const int32_t v = edgeVertices.data[i];
        if (v >= 0)
            edgeVertices.data[i] = vertexOf[v];
        else if (isCrossingReference(v))
            edgeVertices.data[i] = int32_t(interiorCount + crossingOfReference(v));
    }

    // What only the edges needed goes before the rings take their memory.
    release(sorted.corners);
    release(sorted.neighbours);
    release(delaunay.edges);
    release(groups.root);
    release(groups.x);
    release(groups.y);
    release(vertexOfGroup);

    Rings rings;
    const RingInput ringInput{&ranks, &box, vx, vy, written, edgeVertices.data, edgeSites.data};
    if (written > 0 ? !buildRings(ringInput, memory, rings, tooLarge)
                    : !wholeBoxRing(ranks, box, memory, rings))
        return false;
    const int64_t allEdges = int64_t(written) + rings.boxEdgeCount;
    if (tooMany(2 * allEdges, tooLarge)) return false;

    // The corners that any edge or ring uses, numbered last.
    const int32_t ringEntries = rings.offsets.data[graph.siteCount];
    bool cornerUsed[4] = {false, false, false, false};
    auto mark = [&cornerUsed](const int32_t *v, int64_t count) {
        for (int64_t i = 0; i < count; ++i)
            if (isCornerReference(v[i])) cornerUsed[cornerOfReference(v[i])] = true;
    };
    mark(edgeVertices.data, 2 * int64_t(written));
    mark(rings.boxEdgeVertices.data, 2 * int64_t(rings.boxEdgeCount));
    mark(rings.vertices.data, ringEntries);
    int32_t cornerIndex[4] = {-1, -1, -1, -1};
    for (int c = 0; c < 4; ++c) {
        if (!cornerUsed[c]) continue;
        const EdgeEnd p = boxCorner(box, c);
        vx[nextVertex] = p.x;
        vy[nextVertex] = p.y;
        cornerIndex[c] = nextVertex++;
    }
    auto resolve = [&cornerIndex](int32_t v) {
        return isCornerReference(v) ? cornerIndex[cornerOfReference(v)] : v;
    };
    graph.vertexCount = nextVertex;

    if (!graph.edgeVertices.allocate(memory, 2 * size_t(allEdges)) ||
        !graph.edgeSites.allocate(memory, 2 * size_t(allEdges)))
        return false;
    // Sites by input index, site1 < site2, and site1 still left of the
    // edge's first -> second vertex.
    const int32_t *siteAt = ranks.siteAt.data;
    for (int64_t e = 0; e < written; ++e) {
        int32_t s1 = siteAt[edgeSites.data[2 * e]], s2 = siteAt[edgeSites.data[2 * e + 1]];
        int32_t v1 = resolve(edgeVertices.data[2 * e]), v2 = resolve(edgeVertices.data[2 * e + 1]);
        if (s1 > s2) {
            std::swap(s1, s2);
            std::swap(v1, v2);
        }
        graph.edgeVertices.data[2 * e] = v1;
        graph.edgeVertices.data[2 * e + 1] = v2;
        graph.edgeSites.data[2 * e] = s1;
        graph.edgeSites.data[2 * e + 1] = s2;
    }
    for (int32_t b = 0; b < rings.boxEdgeCount; ++b) {
        const int64_t at = 2 * (int64_t(written) + b);
        graph.edgeVertices.data[at] = resolve(rings.boxEdgeVertices.data[2 * b]);
        graph.edgeVertices.data[at + 1] = resolve(rings.boxEdgeVertices.data[2 * b + 1]);
        graph.edgeSites.data[at] = rings.boxEdgeSites.data[b];
        graph.edgeSites.data[at + 1] = -1;
    }
    graph.edgeCount = int32_t(allEdges);
    for (int32_t i = 0; i < ringEntries; ++i)
        rings.vertices.data[i] = resolve(rings.vertices.data[i]);
    std::swap(graph.cellOffsets.data, rings.offsets.data);
    std::swap(graph.cellVertices.data, rings.vertices.data);
    return true;
}

}  // namespace vor
