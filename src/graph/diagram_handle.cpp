// The exact Delaunay triangulation of the finite sites, then the graph and
// the neighbour table from it, in memory the handle owns.
#include "diagram_handle.h"

#include <algorithm>
#include <new>

#include "cell_builder.h"
#include "delaunay.h"

namespace vor {

namespace {

// The Delaunay edges of the triangulation, each once (or the neighbours
// along the line), as site pairs.
bool edgePairs(const Triangulation &t, GraphMemory &memory, GraphArray<int32_t> &pairs,
               int32_t &count) {
    count = 0;
    if (t.triangleCount == 0) {
        if (!pairs.allocate(memory, 2 * std::size_t(std::max(t.lineCount, 1)))) return false;
        for (int32_t k = 0; k + 1 < t.lineCount; ++k) {
            pairs.data[2 * count] = t.line.data[k];
            pairs.data[2 * count + 1] = t.line.data[k + 1];
            ++count;
        }
        return true;
    }
    const int32_t corners = 3 * t.triangleCount;
    if (!pairs.allocate(memory, 2 * std::size_t(corners))) return false;
    for (int32_t h = 0; h < corners; ++h) {
        if (t.halfEdges.data[h] > h) continue;  // the other half names it
        const int32_t next = h % 3 == 2 ? h - 2 : h + 1;
        pairs.data[2 * count] = t.corners.data[h];
        pairs.data[2 * count + 1] = t.corners.data[next];
        ++count;
    }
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
    if (!edgePairs(triangulation, memory, pairs, pairCount) ||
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
    // Last: the table marks the pairs it leaves out in their array.
    const SiteArrays sites{n, in.siteX, in.siteY};
    if (!buildNeighbourTable(sites, pairs.data, pairCount, 0.0f, memory, d.neighbours, tooLarge))
        return failure();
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
