// The exact Delaunay triangulation of the finite sites, then the graph and
// the neighbour table from it, in memory the handle owns.
#include "diagram_handle.h"

#include <algorithm>
#include <new>

#include "cell_builder.h"
#include "delaunay.h"

namespace vor {

namespace {

// The neighbours along the line, as site pairs, where there are no
// triangles.
bool linePairs(const Triangulation &t, GraphMemory &memory, GraphArray<int32_t> &pairs,
               int32_t &count) {
    count = 0;
    if (t.triangleCount > 0) return true;
    if (!pairs.allocate(memory, 2 * std::size_t(std::max(t.lineCount, 1)))) return false;
    for (int32_t k = 0; k + 1 < t.lineCount; ++k) {
        pairs.data[2 * count] = t.line.data[k];
        pairs.data[2 * count + 1] = t.line.data[k + 1];
        ++count;
    }
    return true;
}

// Each site's Delaunay neighbours, in no particular order, straight from
// the triangulation: every half-edge names its end as a neighbour of its
// start, and a hull edge, which has no other half, also the other way.
bool neighbourTableOf(const Triangulation &t, int32_t n, const int32_t *pairs,
                      int32_t pairCount, GraphMemory &memory, NeighbourTable &table) {
    if (!table.offsets.allocate(memory, std::size_t(n) + 1)) return false;
    int32_t *offsets = table.offsets.data;
    std::fill(offsets, offsets + n + 1, 0);
    const int32_t corners = 3 * t.triangleCount;
    auto forEachPair = [&](auto &&visit) {
        for (int32_t h = 0; h < corners; ++h) {
            const int32_t a = t.corners.data[h];
            const int32_t b = t.corners.data[h % 3 == 2 ? h - 2 : h + 1];
            visit(a, b);
            if (t.halfEdges.data[h] < 0) visit(b, a);
        }
        for (int32_t k = 0; k < pairCount; ++k) {
            visit(pairs[2 * k], pairs[2 * k + 1]);
            visit(pairs[2 * k + 1], pairs[2 * k]);
        }
    };
    forEachPair([&](int32_t a, int32_t) { ++offsets[a + 1]; });
    table.maxDegree = 0;
    for (int32_t i = 0; i < n; ++i) {
        table.maxDegree = std::max(table.maxDegree, offsets[i + 1]);
        offsets[i + 1] += offsets[i];
    }
    const int32_t total = offsets[n];
    if (!table.neighbours.allocate(memory, std::size_t(total))) return false;
    // Each row filled from its end backwards, which leaves each end where
    // its row starts: offsets one place on, put back after.
    forEachPair([&](int32_t a, int32_t b) { table.neighbours.data[--offsets[a + 1]] = b; });
    std::copy(offsets + 1, offsets + n + 1, offsets);
    offsets[n] = total;
    return true;
}

int32_t fill(const GraphInput &in, GraphMemory &memory, voronoi_diagram &d) {
    const int32_t n = in.numSites;
    d.siteCount = n;
    bool tooLarge = false;
    auto failure = [&tooLarge] {
        return tooLarge ? VORONOI_GRAPH_ERROR_TOO_LARGE : VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    };
    Triangulation triangulation;
    if (!triangulate(n, in.siteX, in.siteY, memory, triangulation, tooLarge)) return failure();
    GraphArray<int32_t> pairs;
    int32_t pairCount = 0;
    if (!linePairs(triangulation, memory, pairs, pairCount) ||
        !d.x.allocate(memory, std::size_t(n)) || !d.y.allocate(memory, std::size_t(n)) ||
        !d.firstCopy.allocate(memory, std::size_t(n)) ||
        !d.hull.allocate(memory, std::size_t(triangulation.hullCount)))
        return VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    std::copy(in.siteX, in.siteX + n, d.x.data);
    std::copy(in.siteY, in.siteY + n, d.y.data);
    std::copy(triangulation.firstCopy.data, triangulation.firstCopy.data + n, d.firstCopy.data);
    d.hullCount = triangulation.hullCount;
    std::copy(triangulation.hull.data, triangulation.hull.data + d.hullCount, d.hull.data);

    const SweptTopology view{n,
                             in.siteX,
                             in.siteY,
                             triangulation.firstCopy.data,
                             triangulation.corners.data,
                             triangulation.triangleCount,
                             pairs.data,
                             pairCount};
    CellBox box{};
    const bool boxHasArea = makeCellBox(in.borderX1, in.borderX2, in.borderY1, in.borderY2, box);
    if (!buildPlanarGraph(view, box, boxHasArea, memory, d.graph, tooLarge)) return failure();
    if (!neighbourTableOf(triangulation, n, pairs.data, pairCount, memory, d.neighbours))
        return VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    return 0;
}

}  // namespace

int32_t createDiagram(const GraphInput &in, AllocationSeam *seam, voronoi_diagram **diagram) {
    if (diagram == nullptr) return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    *diagram = nullptr;
    if (in.numSites < 0 || (in.numSites > 0 && (in.siteX == nullptr || in.siteY == nullptr)))
        return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    GraphMemory memory;
    memory.failingAllocation = seam != nullptr ? seam->failingAllocation : 0;
    // The handle itself is counted like every other allocation.
    void *block = graphAllocate(memory, sizeof(voronoi_diagram));
    int32_t status = VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    voronoi_diagram *d = nullptr;
    if (block != nullptr) {
        d = new (block) voronoi_diagram();
        status = fill(in, memory, *d);
    }
    if (seam != nullptr) seam->allocationsMade = memory.allocationCount;
    if (status != 0) {
        destroyDiagram(d);
        return status;
    }
    *diagram = d;
    return 0;
}

void destroyDiagram(voronoi_diagram *diagram) {
    if (diagram == nullptr) return;
    diagram->~voronoi_diagram();
    graphRelease(diagram);
}

}  // namespace vor
