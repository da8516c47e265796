// libFuzzer target of the graph library: any input must leave its three
// functions within their contracts. voronoi_edges gives voronoi's segments
// bit for bit, with site indices in range or -1; voronoi_cells returns at
// most VORONOI_GRAPH_MAX_CELL_VERTICES(n) vertices, offsets that rise from
// 0 to that count, every vertex finite and inside the box, and writes
// nothing past the count; voronoi_neighbours gives sorted rows without
// repeats, each neighbour relation both ways. Where the input names an
// allocation to fail, each call with that allocation failing reports out of
// memory and writes nothing, or (when it makes fewer allocations) gives
// the same result. The diagram handle's parts name vertices and sites in
// range, its vertices lie in the box, its rings and triangles hold
// together as far as indices tell, find answers a findable site, and each
// failing allocation of its creation reports out of memory without a
// handle. Memory errors, leaks and undefined behaviour are the
// sanitizers' to find.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "diagram_handle.h"
#include "graph_calls.h"
#include "voronoi.h"
#include "voronoi_graph.h"

namespace {

// Aborting rather than returning makes libFuzzer treat the input as a crash and save it. Since
// control does not come back, the checks that follow may rely on every condition tested before
// them.
[[noreturn]] void fail(const char *what, int32_t n, int32_t result) {
    std::fprintf(stderr, "graph_fuzzer: %s (numSites %d, result %d)\n", what, n, result);
    std::abort();
}

// The value is -24301, below the -1 that stands for no site, so it cannot be mistaken for a site
// index, a count or an offset.
constexpr int32_t UNTOUCHED_INT = -0x5EED;
// Exactly representable in binary, so an entry that was left alone compares equal to it without
// rounding trouble.
constexpr double UNTOUCHED = -1234.5;

// The result points into c's own vectors, so c must outlive it. Counts of 0 or below pass null
// arrays, which turns a read of a site that does not exist into a fault at once.
vor::GraphInput inputOf(const vor_fuzz::FuzzCase &c) {
    return {c.numSites, c.borderX1, c.borderX2, c.borderY1, c.borderY2, c.minDistance,
            c.numSites > 0 ? c.xs.data() : nullptr, c.numSites > 0 ? c.ys.data() : nullptr};
}

// checkEdges calls this before it looks at the sign of n, so the macro must give a value of at
// least 0 for negative counts too; a negative one would become a huge size in the cast.
std::size_t segmentRoom(int32_t n) { return std::size_t(VORONOI_GRAPH_MAX_SEGMENTS(n)); }

// Uses voronoi's own output as the expected answer. It serves both the plain run, with a null
// seam, and the run with an allocation failing; only the latter may end in out of memory.
void checkEdges(const vor_fuzz::FuzzCase &c, vor::AllocationSeam *seam) {
    const int32_t n = c.numSites;
    // One entry more than the promised room. The arrays lie back to back in one vector, so the
    // spare entry also separates each from the next.
    const std::size_t room = segmentRoom(n) + 1;
    std::vector<float> plain(4 * room, 0.0f), graph(4 * room, 0.0f);
    std::vector<int32_t> sites(2 * room, UNTOUCHED_INT);
    const vor::GraphInput in = inputOf(c);
    const int32_t k = voronoi(n, c.borderX1, c.borderX2, c.borderY1, c.borderY2, c.minDistance,
                              in.siteX, in.siteY, plain.data(), plain.data() + room,
                              plain.data() + 2 * room, plain.data() + 3 * room);
    // The seam goes to this call alone; the voronoi call above runs without it, so k remains a
    // full result to compare with.
    const int32_t e = vor::computeEdges(in, {graph.data(), graph.data() + room,
                                             graph.data() + 2 * room, graph.data() + 3 * room,
                                             sites.data(), sites.data() + room},
                                        seam);
    // Only the site indices can show whether anything was written: the coordinates start at 0,
    // which is also a valid coordinate.
    const bool sitesWritten =
        std::any_of(sites.begin(), sites.end(), [](int32_t s) { return s != UNTOUCHED_INT; });
    // voronoi() takes a negative count as no sites; voronoi_edges refuses it.
    if (n < 0) {
        if (e != VORONOI_GRAPH_ERROR_INVALID_ARGUMENT) fail("voronoi_edges took a negative count", n, e);
        if (sitesWritten) fail("voronoi_edges wrote after refusing its arguments", n, e);
        return;
    }
    // Without a seam this result gets no such excuse and goes on to the comparison with voronoi's
    // count.
    if (seam != nullptr && e == VORONOI_GRAPH_ERROR_OUT_OF_MEMORY) {
        if (sitesWritten) fail("voronoi_edges wrote after running out of memory", n, e);
        return;
    }
    // Must come before the comparison of bits, which reads k entries from both sets of arrays.
    if (e != k) fail("voronoi_edges gave another count than voronoi", n, e);
    // memcmp tells -0 from +0 and accepts equal NaN bits, neither of which == on floats would do.
    for (int a = 0; a < 4; ++a)
        if (std::memcmp(plain.data() + a * room, graph.data() + a * room,
                        std::size_t(k) * sizeof(float)) != 0)
            fail("voronoi_edges gave other bits than voronoi", n, e);
    // Walks the whole room, spare entry included. With n = 3 and k = 2, entries 0 and 1 must lie
    // in -1 to 2, and those from 2 on must still hold the sentinel.
    for (std::size_t j = 0; j < room; ++j)
        for (int a = 0; a < 2; ++a) {
            const int32_t s = sites[a * room + j];
            if (j >= std::size_t(k) ? s != UNTOUCHED_INT : (s < -1 || s >= n))
                fail("voronoi_edges wrote a bad site index", n, e);
        }
}

// Keeps the full buffers, with their untouched tails, so that two runs can be compared whole.
struct CellResult {
    int32_t total;
    std::vector<int32_t> offsets;
    std::vector<double> x, y;
};

CellResult runCells(const vor_fuzz::FuzzCase &c, vor::AllocationSeam *seam) {
    const int32_t n = c.numSites;
    // The clamp only sizes the buffers. computeCells still gets the negative count, so that its
    // refusal can be checked; for n = -3 the offsets then have a single entry.
    const auto capacity = int32_t(VORONOI_GRAPH_MAX_CELL_VERTICES(std::max(n, 0)));
    CellResult r{0, std::vector<int32_t>(std::size_t(std::max(n, 0)) + 1, UNTOUCHED_INT),
                 std::vector<double>(std::size_t(capacity) + 1, UNTOUCHED),
                 std::vector<double>(std::size_t(capacity) + 1, UNTOUCHED)};
    // May be an error code; judging it is left to the caller, since out of memory is acceptable in
    // one run and not in the other.
    r.total = vor::computeCells(inputOf(c), {r.offsets.data(), r.x.data(), r.y.data(), capacity},
                                seam);
    return r;
}

// Meant for the run without a seam: for n of 0 or more, any error code counts as a failure here.
void checkCells(const vor_fuzz::FuzzCase &c, const CellResult &r) {
    const int32_t n = c.numSites;
    if (n < 0) {
        if (r.total != VORONOI_GRAPH_ERROR_INVALID_ARGUMENT) fail("voronoi_cells took n < 0", n, r.total);
        return;
    }
    if (r.total < 0 || r.total > VORONOI_GRAPH_MAX_CELL_VERTICES(n))
        fail("voronoi_cells count out of bounds", n, r.total);
    // For n = 0 both tests read the same entry, so the total must then be 0.
    if (r.offsets[0] != 0 || r.offsets[std::size_t(n)] != r.total)
        fail("voronoi_cells offsets do not span the vertices", n, r.total);
    // The box ends may be given in either order, so they are sorted before they serve as bounds.
    const double minX = std::min(c.borderX1, c.borderX2), maxX = std::max(c.borderX1, c.borderX2);
    const double minY = std::min(c.borderY1, c.borderY2), maxY = std::max(c.borderY1, c.borderY2);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t begin = r.offsets[std::size_t(i)], end = r.offsets[std::size_t(i) + 1];
        // A cell is empty or a polygon. Offsets 0, 4, 4, 7 pass as cells of 4, 0 and 3 vertices;
        // 0, 4, 6 fails at the cell of 2.
        if (end < begin || (end > begin && end - begin < 3))
            fail("voronoi_cells gave a cell of fewer than 3 vertices", n, r.total);
    }
    for (std::size_t v = 0; v < r.x.size(); ++v) {
        const bool written = v < std::size_t(r.total);
        if (!written) {
            if (r.x[v] != UNTOUCHED || r.y[v] != UNTOUCHED)
                fail("voronoi_cells wrote past its count", n, r.total);
            continue;
        }
        // The finiteness tests are needed because a NaN is neither below the minimum nor above the
        // maximum and would slip through the range tests.
        if (!std::isfinite(r.x[v]) || !std::isfinite(r.y[v]) || r.x[v] < minX || r.x[v] > maxX ||
            r.y[v] < minY || r.y[v] > maxY)
            fail("voronoi_cells gave a vertex outside the box", n, r.total);
    }
}

void checkNeighbours(const vor_fuzz::FuzzCase &c) {
    const int32_t n = c.numSites;
    if (n < 0) return;
    const auto capacity = int32_t(VORONOI_GRAPH_MAX_NEIGHBOURS(n));
    std::vector<int32_t> offsets(std::size_t(n) + 1), rows(std::size_t(capacity) + 1, UNTOUCHED_INT);
    const int32_t total = vor::computeNeighbours(inputOf(c), {offsets.data(), rows.data(), capacity},
                                                 nullptr);
    if (total < 0 || total > capacity) fail("voronoi_neighbours count out of bounds", n, total);
    // The spare entry makes this index valid even when the total equals the capacity.
    if (rows[std::size_t(total)] != UNTOUCHED_INT) fail("voronoi_neighbours wrote past its count", n, total);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t *first = rows.data() + offsets[std::size_t(i)];
        const int32_t *last = rows.data() + offsets[std::size_t(i) + 1];
        for (const int32_t *p = first; p != last; ++p) {
            // The range test comes first, because the value is used as an index into the offsets
            // just below. Requiring a strict rise rules out repeats as well as disorder: 2, 5, 5
            // fails.
            if (*p < 0 || *p >= n || *p == i || (p != first && p[-1] >= *p))
                fail("voronoi_neighbours gave a bad row", n, total);
            const int32_t *other = rows.data() + offsets[std::size_t(*p)];
            const int32_t *otherEnd = rows.data() + offsets[std::size_t(*p) + 1];
            // If row 2 names 5, row 5 must hold 2. A one-sided entry is caught when the row that
            // holds it is visited.
            if (!std::binary_search(other, otherEnd, i))
                fail("voronoi_neighbours is not symmetric", n, total);
        }
    }
}

// Follows the handle through its life: create, ask for the counts, fetch, check, free. Relaxation
// and a creation with a failing allocation come after and do not use that handle.
void checkDiagram(const vor_fuzz::FuzzCase &c) {
    const int32_t n = c.numSites;
    const vor::GraphInput in = inputOf(c);
    voronoi_diagram *d = nullptr;
    const int32_t status = vor::createDiagram(in, nullptr, &d);
    if (n < 0) {
        if (status != VORONOI_GRAPH_ERROR_INVALID_ARGUMENT || d != nullptr)
            fail("voronoi_diagram_create took n < 0", n, status);
        return;
    }
    if (status != 0 || d == nullptr) fail("voronoi_diagram_create failed", n, status);
    // Null arrays with capacity 0 ask for the counts alone; the buffers below are sized from them.
    const int32_t v = voronoi_diagram_vertices(d, nullptr, nullptr, 0);
    const int32_t e = voronoi_diagram_edges(d, nullptr, nullptr, nullptr, nullptr, 0);
    const int32_t r = voronoi_diagram_cells(d, nullptr, nullptr, 0);
    const int32_t t = voronoi_diagram_triangles(d, nullptr, 0);
    const int32_t h = voronoi_diagram_hull(d, nullptr, 0);
    // Negative counts must be stopped here, before they become vector sizes. A planar
    // triangulation of n sites has at most 2n - 5 triangles, so 2n leaves slack: 7 against 12 for
    // six sites. For n = 0 a triangle would fail the corner check instead, as no site index is
    // valid.
    if (v < 0 || e < 0 || r < 0 || t < 0 || h < 0 || h > n || (n > 0 && t > 2 * n))
        fail("voronoi_diagram_* counts out of bounds", n, v);
    std::vector<double> vx(std::size_t(v) + 1, UNTOUCHED), vy(std::size_t(v) + 1, UNTOUCHED);
    const std::size_t edges = std::size_t(e);
    // Sized exactly, unlike the vertex arrays, so a write past the count leaves the allocation,
    // where the address sanitizer can see it.
    std::vector<int32_t> v1(edges), v2(edges), s1(edges), s2(edges);
    std::vector<int32_t> offsets(std::size_t(n) + 1), ring(static_cast<std::size_t>(r));
    std::vector<int32_t> corners(3 * std::size_t(t)), hull(static_cast<std::size_t>(h));
    voronoi_diagram_vertices(d, vx.data(), vy.data(), v);
    voronoi_diagram_edges(d, v1.data(), v2.data(), s1.data(), s2.data(), e);
    voronoi_diagram_cells(d, offsets.data(), ring.data(), r);
    voronoi_diagram_triangles(d, corners.data(), t);
    voronoi_diagram_hull(d, hull.data(), h);
    if (vx[std::size_t(v)] != UNTOUCHED) fail("voronoi_diagram_vertices wrote past its count", n, v);
    const double minX = std::min(c.borderX1, c.borderX2), maxX = std::max(c.borderX1, c.borderX2);
    const double minY = std::min(c.borderY1, c.borderY2), maxY = std::max(c.borderY1, c.borderY2);
    // Written as a negated conjunction so that a NaN coordinate, which fails each comparison, is
    // reported too.
    for (int32_t k = 0; k < v; ++k)
        if (!(vx[std::size_t(k)] >= minX && vx[std::size_t(k)] <= maxX &&
              vy[std::size_t(k)] >= minY && vy[std::size_t(k)] <= maxY))
            fail("voronoi_diagram_vertices gave a vertex outside the box", n, v);
    for (int32_t k = 0; k < e; ++k) {
        const std::size_t j = std::size_t(k);
        // The first site is always real and the second may be -1; two real sites come in rising
        // order, so each pair has one spelling. Sites (2, 5) and (2, -1) pass, (5, 2) and (2, 2)
        // fail. An edge from a vertex to itself is refused.
        if (v1[j] < 0 || v1[j] >= v || v2[j] < 0 || v2[j] >= v || v1[j] == v2[j] || s1[j] < 0 ||
            s1[j] >= n || s2[j] < -1 || s2[j] >= n || (s2[j] >= 0 && s1[j] >= s2[j]))
            fail("voronoi_diagram_edges gave a bad edge", n, e);
    }
    if (offsets[0] != 0 || offsets[std::size_t(n)] != r)
        fail("voronoi_diagram_cells offsets do not span the rings", n, r);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t size = offsets[std::size_t(i) + 1] - offsets[std::size_t(i)];
        if (size < 0 || size == 1 || size == 2) fail("voronoi_diagram_cells gave a bad ring", n, r);
    }
    for (const int32_t k : ring)
        if (k < 0 || k >= v) fail("voronoi_diagram_cells named a bad vertex", n, r);
    // The range test guards the array reads after it. A site with a NaN or infinite coordinate is
    // not allowed as a corner, on the hull or as an answer.
    auto findable = [&](int32_t s) {
        return s >= 0 && s < n && std::isfinite(c.xs[std::size_t(s)]) &&
               std::isfinite(c.ys[std::size_t(s)]);
    };
    for (int32_t k = 0; k < t; ++k) {
        const int32_t *q = corners.data() + 3 * k;
        if (!findable(q[0]) || !findable(q[1]) || !findable(q[2]) || q[0] == q[1] ||
            q[1] == q[2] || q[0] == q[2])
            fail("voronoi_diagram_triangles gave a bad triangle", n, t);
    }
    for (const int32_t s : hull)
        if (!findable(s)) fail("voronoi_diagram_hull named a bad site", n, h);
    // Two opposite corners of the box, its middle, then a NaN, an infinity and a point so far off
    // that its squared distance overflows a double.
    const double qx[] = {minX, maxX, 0.5 * minX + 0.5 * maxX, NAN, INFINITY, -1e300};
    const double qy[] = {minY, maxY, 0.5 * minY + 0.5 * maxY, 0, 0, 1e300};
    int32_t nearest[6];
    if (voronoi_diagram_find(d, 6, qx, qy, nearest) != 6) fail("voronoi_diagram_find failed", n, 0);
    // An answer of -1 is accepted for any query, since there may be no findable site at all.
    for (int k = 0; k < 6; ++k)
        if (nearest[k] != -1 && !findable(nearest[k]))
            fail("voronoi_diagram_find gave a bad site", n, nearest[k]);
    if (nearest[3] != -1) fail("voronoi_diagram_find found a site for NaN", n, nearest[3]);
    // Asks for the areas alone, with null for the two other outputs. Their values are not judged;
    // only the returned count is.
    std::vector<double> area(static_cast<std::size_t>(n));
    if (voronoi_diagram_centroids(d, nullptr, nullptr, area.data()) != n)
        fail("voronoi_diagram_centroids failed", n, 0);
    voronoi_diagram_free(d);

    std::vector<float> rx(static_cast<std::size_t>(n)), ry(static_cast<std::size_t>(n));
    if (vor::relaxSites(in, 1, rx.data(), ry.data(), nullptr) != 0)
        fail("voronoi_relax failed", n, 0);

    if (c.failingAllocation > 0) {
        vor::AllocationSeam seam;
        seam.failingAllocation = c.failingAllocation;
        voronoi_diagram *failed = nullptr;
        const int32_t s = vor::createDiagram(in, &seam, &failed);
        // After out of memory the handle must still be null; any other outcome must be success,
        // which happens when creation makes fewer allocations than the number to fail.
        if (s == VORONOI_GRAPH_ERROR_OUT_OF_MEMORY ? failed != nullptr : s != 0)
            fail("voronoi_diagram_create with an allocation failing", n, s);
        // The handle is null here after a failed creation, so the free function has to accept
        // null.
        voronoi_diagram_free(failed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    const vor_fuzz::FuzzCase c = vor_fuzz::decodeCase(data, size);
    checkEdges(c, nullptr);
    // Kept as the expected result for the run with a failing allocation further down.
    const CellResult cells = runCells(c, nullptr);
    checkCells(c, cells);
    checkNeighbours(c);
    checkDiagram(c);
    // A negative count has had its refusal checked above, and checkCells would have nothing more
    // to compare.
    if (c.failingAllocation > 0 && c.numSites >= 0) {
        vor::AllocationSeam seam;
        seam.failingAllocation = c.failingAllocation;
        checkEdges(c, &seam);
        // A seam of its own, so that nothing the edges run left in the first one carries over into
        // this call.
        vor::AllocationSeam cellSeam;
        cellSeam.failingAllocation = c.failingAllocation;
        const CellResult failed = runCells(c, &cellSeam);
        if (failed.total == VORONOI_GRAPH_ERROR_OUT_OF_MEMORY) {
            if (std::any_of(failed.offsets.begin(), failed.offsets.end(),
                            [](int32_t v) { return v != UNTOUCHED_INT; }) ||
                std::any_of(failed.x.begin(), failed.x.end(), [](double v) { return v != UNTOUCHED; }))
                fail("voronoi_cells wrote after running out of memory", c.numSites, failed.total);
        } else if (failed.total != cells.total || failed.offsets != cells.offsets ||
                   failed.x != cells.x || failed.y != cells.y) {
            // Reached when the whole buffers differ, untouched tails included. Comparing doubles
            // by value works because checkCells has already shown the written vertices to be
            // finite; a NaN would differ from itself.
            fail("voronoi_cells with an allocation failing gave another result", c.numSites,
                 failed.total);
        }
    }
    // Tells libFuzzer that the input may join the corpus; a failed check never gets this far.
    return 0;
}
