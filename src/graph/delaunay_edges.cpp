/*
 * Turns triangles or site pairs into undirected edges in three ways, each edge holding its smaller
 * site first and the triangle on either side. Triangles and site pairs go through one bucket
 * routine: each caller wraps its input in a forEach that emits directed edges, and the routine
 * runs it twice, to count and to fill, before sorting and merging each bucket. Triangles that come
 * with their own pairing skip the buckets: each half-edge is checked against its twin and written
 * directly, and one bad pair abandons that route.
 */
#include "delaunay_edges.h"

#include <algorithm>

namespace vor {

namespace {

// Real tags cannot reach this value: a triangle t has 3 * t below 2^31, so t * 2 + 1 stays below
// it too.
constexpr uint32_t NO_TRIANGLE = 0xffffffffu;

// Entry of one directed edge in its smaller site's bucket: the larger site
// in the high half, the triangle and its side (low bit: right) below.
uint64_t entry(int32_t larger, uint32_t tag) { return (uint64_t(uint32_t(larger)) << 32) | tag; }

// Ascending order puts equal larger sites side by side, and within such a run the lowest triangle
// first, which the merge in bucketEdges relies on. Short buckets are sorted by insertion.
void sortBucket(uint64_t *begin, uint64_t *end) {
    if (end - begin > 16) {
        std::sort(begin, end);
        return;
    }
    for (uint64_t *i = begin + 1; i < end; ++i) {
        const uint64_t value = *i;
        uint64_t *j = i;
        for (; j > begin && *(j - 1) > value; --j) *j = *(j - 1);
        *j = value;
    }
}

// Buckets the edges that forEach(emit) names (emit(u, v, tag) with u != v
// valid sites), then merges each bucket's runs of one larger site into one
// edge.
template <typename ForEach>
bool bucketEdges(int64_t entryBound, int32_t siteCount, ForEach forEach, Allocator &memory,
                 DelaunayEdges &out, bool &tooLarge) {
    // Offsets and counts below are int32_t, so the bound is tested before anything is counted. It
    // may exceed the real number of entries, since edgesOfPairs drops some.
    if (entryBound > INT32_MAX) {
        tooLarge = true;
        return false;
    }
    OwnedArray<int32_t> offsets;
    if (!offsets.allocate(memory, size_t(siteCount) + 1)) return false;
    int32_t *start = offsets.data;
    std::fill(start, start + siteCount + 1, 0);
    // Counting one slot up makes the prefix sum leave start[s] at the beginning of bucket s. Both
    // runs of forEach must emit the same edges, or the fill would overrun its buckets.
    forEach([start](int32_t u, int32_t v, uint32_t) { ++start[std::min(u, v) + 1]; });
    for (int32_t s = 0; s < siteCount; ++s) start[s + 1] += start[s];
    const int32_t entryCount = start[siteCount];
    OwnedArray<uint64_t> entries;
    if (!entries.allocate(memory, size_t(entryCount))) return false;
    uint64_t *e = entries.data;
    // Filled through start[s], which ends at the next bucket's start.
    forEach([start, e](int32_t u, int32_t v, uint32_t tag) {
        e[start[std::min(u, v)]++] = entry(std::max(u, v), tag);
    });
    // Filling moved each start to its bucket's end, so shifting by one restores them. Buckets of
    // 2, 0 and 1 entries give 0, 2, 2, 3, after the fill 2, 2, 3, 3, and here 0, 2, 2, 3 again. It
    // runs downwards so that no value is overwritten before it is moved.
    for (int32_t s = siteCount; s > 0; --s) start[s] = start[s - 1];
    start[0] = 0;

    int32_t edgeCount = 0;
    for (int32_t s = 0; s < siteCount; ++s) {
        sortBucket(e + start[s], e + start[s + 1]);
        for (int32_t k = start[s]; k < start[s + 1]; ++k)
            if (k == start[s] || (e[k] >> 32) != (e[k - 1] >> 32)) ++edgeCount;
    }
    if (!out.edges.allocate(memory, size_t(edgeCount))) return false;
    // Starts one before the array because a new edge is opened by stepping forward first; the
    // first entry of a bucket always opens one, so edge is valid when a side is set.
    DelaunayEdge *edge = out.edges.data - 1;
    for (int32_t s = 0; s < siteCount; ++s)
        for (int32_t k = start[s]; k < start[s + 1]; ++k) {
            const int32_t larger = int32_t(e[k] >> 32);
            if (k == start[s] || (e[k] >> 32) != (e[k - 1] >> 32))
                *++edge = {s, larger, -1, -1};
            const uint32_t tag = uint32_t(e[k]);
            if (tag == NO_TRIANGLE) continue;
            int32_t &side = (tag & 1) ? edge->right : edge->left;
            // Only an empty side is filled, so the lowest triangle wins. Tag 7 means triangle 3 on
            // the right.
            if (side < 0) side = int32_t(tag >> 1);
        }
    out.count = edgeCount;
    return true;
}

}  // namespace

bool edgesOfTriangles(const int32_t *triangles, int32_t triangleCount, int32_t siteCount,
                      Allocator &memory, DelaunayEdges &out, bool &tooLarge) {
    auto forEach = [triangles, triangleCount](auto emit) {
        for (int32_t t = 0; t < triangleCount; ++t) {
            const int32_t *s = triangles + 3 * int64_t(t);
            for (int k = 0; k < 3; ++k) {
                // Triangle 4 with sites 5, 2, 9 emits 5 -> 2 with tag 9 (right of 2 -> 5), 2 -> 9
                // with tag 8 (left) and 9 -> 5 with tag 9 (right of 5 -> 9).
                const int32_t u = s[k], v = s[k == 2 ? 0 : k + 1];
                // The triangle lies left of u -> v: of smaller -> larger
                // when u is the smaller.
                emit(u, v, uint32_t(t) * 2 + (u < v ? 0 : 1));
            }
        }
    };
    return bucketEdges(3 * int64_t(triangleCount), siteCount, forEach, memory, out, tooLarge);
}

bool edgesOfHalfEdges(const int32_t *triangles, int32_t triangleCount,
                      const int32_t *neighbours, Allocator &memory, DelaunayEdges &out,
                      bool &consistent, bool &tooLarge) {
    consistent = false;
    const int64_t halfEdges = 3 * int64_t(triangleCount);
    if (halfEdges > INT32_MAX) {
        tooLarge = true;
        return false;
    }
    // The opposite half-edge, or -1 both on the hull and for a pairing that fails: out of range,
    // not pointing back, or not running between the same two sites in the opposite direction.
    auto twinOf = [triangles, neighbours, halfEdges](int64_t h) -> int64_t {
        const int64_t o = neighbours[h];
        if (o < 0 || o >= halfEdges || neighbours[o] != h) return -1;
        const int64_t hNext = h % 3 == 2 ? h - 2 : h + 1, oNext = o % 3 == 2 ? o - 2 : o + 1;
        if (triangles[h] != triangles[oNext] || triangles[hNext] != triangles[o]) return -1;
        return o;
    };
    // Room for every half-edge as an edge of its own: pages beyond the
    // edges written are never touched.
    if (!out.edges.allocate(memory, size_t(halfEdges))) return false;
    DelaunayEdge *edge = out.edges.data;
    for (int64_t h = 0; h < halfEdges; ++h) {
        const int64_t o = twinOf(h);
        // A negative neighbour is the hull; any other half-edge without a twin is a bad pairing.
        // The result is true with consistent still false, which tells the caller this is no memory
        // failure, and out.count is not set.
        if (o < 0 && neighbours[h] >= 0) return true;
        if (o >= 0 && o < h) continue;
        // With h = 4, o = 9 and the edge running 7 -> 2, here is 1 and there is 3, stored as {2,
        // 7, 3, 1}: swapping the sites swaps the sides.
        const int32_t u = triangles[h], v = triangles[h % 3 == 2 ? h - 2 : h + 1];
        // Triangle h / 3 lies left of u -> v.
        const int32_t here = int32_t(h / 3), there = o < 0 ? -1 : int32_t(o / 3);
        *edge++ = u < v ? DelaunayEdge{u, v, here, there} : DelaunayEdge{v, u, there, here};
    }
    consistent = true;
    out.count = int32_t(edge - out.edges.data);
    return true;
}

bool edgesOfPairs(const DelaunayTopology &topology, const RankedSites &ranks, Allocator &memory,
                  DelaunayEdges &out, bool &tooLarge) {
    const DelaunayTopology &t = topology;
    const int32_t *rankOf = ranks.rankOf.data;
    const uint8_t *usable = ranks.usable.data;
    auto forEach = [&t, rankOf, usable](auto emit) {
        for (int32_t k = 0; k < t.pairCount; ++k) {
            const int32_t u = t.pairSites[2 * int64_t(k)], v = t.pairSites[2 * int64_t(k) + 1];
            // The range test must come before rankOf is indexed. From here on the sites are ranks,
            // and usable is indexed by rank, not by input index.
            if (u == v || u < 0 || v < 0 || u >= t.siteCount || v >= t.siteCount) continue;
            const int32_t ru = rankOf[u], rv = rankOf[v];
            if (usable[ru] && usable[rv]) emit(ru, rv, NO_TRIANGLE);
        }
    };
    return bucketEdges(t.pairCount, ranks.count, forEach, memory, out, tooLarge);
}

}  // namespace vor
