// One topology-only sweep of the finite sites, then the graph, the hull and
// the neighbour table from it, in memory the handle owns.
#include "diagram_handle.h"

#include <algorithm>
#include <new>

#include "cell_builder.h"
#include "convex_hull.h"
#include "topology_sweep.h"

namespace vor {

namespace {

int32_t fill(const GraphInput &in, GraphMemory &memory, voronoi_diagram &d) {
    const int32_t n = in.numSites;
    d.siteCount = n;
    Topology topology;
    if (!sweepTopology(in, memory, topology)) return VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    if (!d.x.allocate(memory, std::size_t(n)) || !d.y.allocate(memory, std::size_t(n)) ||
        !d.firstCopy.allocate(memory, std::size_t(n)))
        return VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    std::copy(in.siteX, in.siteX + n, d.x.data);
    std::copy(in.siteY, in.siteY + n, d.y.data);
    std::copy(topology.firstCopy.data, topology.firstCopy.data + n, d.firstCopy.data);

    const SweptTopology view = topology.view(in);
    CellBox box{};
    const bool boxHasArea = makeCellBox(in.borderX1, in.borderX2, in.borderY1, in.borderY2, box);
    bool tooLarge = false;
    if (!buildPlanarGraph(view, box, boxHasArea, memory, d.graph, tooLarge))
        return tooLarge ? VORONOI_GRAPH_ERROR_TOO_LARGE : VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    if (!convexHull(view, memory, d.hull, d.hullCount)) return VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    // Last: the table marks the pairs it leaves out in the topology's record.
    const SiteArrays sites{n, in.siteX, in.siteY};
    if (!buildNeighbourTable(sites, topology.pairs, topology.pairCount, 0.0f, memory,
                             d.neighbours, tooLarge))
        return tooLarge ? VORONOI_GRAPH_ERROR_TOO_LARGE : VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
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
