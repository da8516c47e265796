// Each function runs one sweep with the topology record on, turns what it
// needs into its result in the call's own buffers, and writes the caller's
// arrays only once nothing can fail any more.
#include "graph_calls.h"

#include <algorithm>
#include <cmath>

#include "cell_builder.h"
#include "diagram_generator.h"
#include "edge_sites.h"
#include "neighbour_table.h"
#include "topology_sweep.h"
#include "voronoi_graph.h"

namespace vor {

namespace {

void report(AllocationSeam *seam, int32_t allocations) {
    if (seam != nullptr) seam->allocationsMade = allocations;
}

bool validSites(const GraphInput &in) {
    return in.numSites >= 0 && (in.numSites == 0 || (in.siteX != nullptr && in.siteY != nullptr));
}

// Fewer than two sites give no segment, so only then may the outputs be null.
bool validOutputs(const GraphInput &in, const EdgeOutput &out) {
    return in.numSites < 2 || (out.x1 != nullptr && out.y1 != nullptr && out.x2 != nullptr &&
                               out.y2 != nullptr && out.site1 != nullptr && out.site2 != nullptr);
}

int32_t neighbourTableOf(Topology &t, const GraphInput &in, Allocator &memory,
                         NeighbourTable &table) {
    bool tooLarge = false;
    const SiteArrays sites{in.numSites, in.siteX, in.siteY};
    if (buildNeighbourTable(sites, t.pairs, t.pairCount, in.minDistance, memory, table, tooLarge))
        return 0;
    return tooLarge ? VORONOI_GRAPH_ERROR_TOO_LARGE : VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
}

// The sweep of the finite sites and their neighbour table, as the cells and
// the neighbours both start: 0, or the status to return.
int32_t sweepNeighbours(const GraphInput &in, Allocator &memory, Topology &topology,
                        NeighbourTable &table) {
    if (!sweepTopology(in, memory, topology)) return VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    return neighbourTableOf(topology, in, memory, table);
}

}  // namespace

int32_t computeEdges(const GraphInput &in, const EdgeOutput &out, AllocationSeam *seam) {
    if (!validSites(in) || !validOutputs(in, out)) return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    Allocator memory(seam != nullptr ? seam->failingAllocation : 0);
    DiagramGenerator generator(memory);
    const bool swept = sweepWithSegments(generator, in);
    const SiteArrays sites{in.numSites, in.siteX, in.siteY};
    OwnedArray<int32_t> firstCopy;
    const bool named = !swept || in.numSites < 2 || findFirstCopies(sites, memory, firstCopy);
    report(seam, memory.allocationsMade());
    if (!swept || !named) return VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    const int32_t recorded = generator.topologyRecord().segmentSiteCount();
    const int32_t *pairs = generator.topologyRecord().segmentSites();
    auto nameOf = [&](int32_t site) {
        return site >= 0 && firstCopy.data != nullptr ? firstCopy.data[site] : site;
    };
    generator.outputList().resetSegmentIterator();
    int32_t k = 0;
    float x1, y1, x2, y2;
    constexpr int32_t AHEAD = 16;  // segments between a prefetch and its use
    while (generator.outputList().nextSegment(x1, y1, x2, y2)) {
        const int32_t ahead = recorded - 1 - k - AHEAD;
        if (ahead >= 0) {
            for (const int32_t site : {pairs[2 * ahead], pairs[2 * ahead + 1]})
                if (site >= 0) prefetchSite(sites, site);
        }
        out.x1[k] = x1;
        out.y1[k] = y1;
        out.x2[k] = x2;
        out.y2[k] = y2;
        // The record is in emission order, the output newest first.
        const int32_t emitted = recorded - 1 - k;
        int32_t a = emitted >= 0 ? nameOf(pairs[2 * emitted]) : -1;
        int32_t b = emitted >= 0 ? nameOf(pairs[2 * emitted + 1]) : -1;
        orderLowerFirst(sites, a, b);
        out.site1[k] = a;
        out.site2[k] = b;
        ++k;
    }
    return k;
}

int32_t computeCells(const GraphInput &in, const CellOutput &out, AllocationSeam *seam) {
    if (!validSites(in) || out.capacity < 0 ||
        (out.capacity > 0 && (out.x == nullptr || out.y == nullptr)))
        return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    const int32_t n = in.numSites;
    Allocator memory(seam != nullptr ? seam->failingAllocation : 0);
    Topology topology(memory);
    NeighbourTable table;
    CellWork work;
    int32_t status = sweepNeighbours(in, memory, topology, table);
    if (status == 0 && !allocateCellWork(table.maxDegree, memory, work))
        status = VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    report(seam, memory.allocationsMade());
    if (status != 0) return status;
    // The sweep's segments are not needed; their memory goes before the cells'.
    topology.generator.releaseOutput();
    const int32_t *firstCopy = topology.firstCopy.data;

    const SiteArrays sites{n, in.siteX, in.siteY};
    CellBox box{};
    const bool boxHasArea =
        makeCellBox(in.borderX1, in.borderX2, in.borderY1, in.borderY2, box);
    int64_t bound = 0;
    for (int32_t i = 0; i < n; ++i)
        bound += cellVertexBound(table.offsets.data[i + 1] - table.offsets.data[i]);
    if (bound > INT32_MAX) return VORONOI_GRAPH_ERROR_TOO_LARGE;

    // Cells go straight to the caller's arrays when they are sure to fit;
    // otherwise a first pass only counts (into the working polygon), and a
    // second writes when the count fits.
    const bool direct = out.capacity >= bound;
    auto pass = [&](bool write) {
        int32_t total = 0;
        constexpr int32_t AHEAD = 4;  // cells between a prefetch and its use
        for (int32_t i = 0; i < n; ++i) {
            if (i + AHEAD < n) {
                const int32_t *row = table.neighbours.data + table.offsets.data[i + AHEAD];
                const int32_t *end = table.neighbours.data + table.offsets.data[i + AHEAD + 1];
                for (; row != end; ++row) prefetchSite(sites, *row);
            }
            if (out.offsets != nullptr) out.offsets[i] = total;
            if (!boxHasArea || firstCopy[i] != i) continue;
            total += buildCell(i, sites, table, box, work, write ? out.x + total : nullptr,
                               write ? out.y + total : nullptr);
        }
        if (out.offsets != nullptr) out.offsets[n] = total;
        return total;
    };
    const int32_t total = pass(direct);
    if (direct || total > out.capacity) return total;
    return pass(true);
}

int32_t computeNeighbours(const GraphInput &in, const NeighbourOutput &out,
                          AllocationSeam *seam) {
    if (!validSites(in) || out.capacity < 0 || (out.capacity > 0 && out.neighbours == nullptr))
        return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    const int32_t n = in.numSites;
    Allocator memory(seam != nullptr ? seam->failingAllocation : 0);
    Topology topology(memory);
    NeighbourTable table;
    const int32_t status = sweepNeighbours(in, memory, topology, table);
    report(seam, memory.allocationsMade());
    if (status != 0) return status;
    const int32_t total = table.offsets.data[n];
    if (out.offsets != nullptr) std::copy(table.offsets.data, table.offsets.data + n + 1, out.offsets);
    if (total <= out.capacity)
        std::copy(table.neighbours.data, table.neighbours.data + total, out.neighbours);
    return total;
}

}  // namespace vor
