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
#include "voronoi_graph.h"

namespace vor {

namespace {

// False when the sweep ran out of memory (a site array too large for size_t
// included); a negative count is no failure, it has no diagram.
bool runSweep(DiagramGenerator &generator, const GraphInput &in, int32_t failingAllocation) {
    generator.recordTopology = true;
    generator.memory.failAllocationNumber(failingAllocation);
    const bool generated =
        generator.generate(in.siteX, in.siteY, in.numSites, in.borderX1, in.borderX2,
                           in.borderY1, in.borderY2, in.minDistance);
    if (in.numSites < 0) return true;
    return generated && !generator.memory.failed() &&
           (in.numSites == 0 || generator.firstCopy != nullptr);
}

void report(AllocationSeam *seam, int32_t allocations) {
    if (seam != nullptr) seam->allocationsMade = allocations;
}

bool validSites(const GraphInput &in) {
    return in.numSites >= 0 && (in.numSites == 0 || (in.siteX != nullptr && in.siteY != nullptr));
}

bool finiteSite(const GraphInput &in, int32_t i) {
    return std::isfinite(in.siteX[i]) && std::isfinite(in.siteY[i]);
}

// The power of two that the finite sites are multiplied by before their
// sweep, so that its float arithmetic does not overflow: a bisector's
// constant term grows as 8 x^2, past FLT_MAX once |x| passes about 2^62.
// Sites this large are scaled down to just below 2^60, no further, since
// every halving takes the smallest coordinates and spacings nearer to
// float underflow. Subnormal-sized input (below 2^-32) is scaled up to just
// below 2^31, where the terms made of its spacings are normal floats again.
// Scaling by 2^k is exact unless a value becomes subnormal, and the sweep's
// decisions for the scaled sites are those for the sites themselves
// wherever its own arithmetic neither overflows nor underflows; other input
// is not scaled (0).
int32_t sweepScale(const GraphInput &in) {
    float largest = 0;
    for (int32_t i = 0; i < in.numSites; ++i)
        if (finiteSite(in, i))
            largest = std::max({largest, std::fabs(in.siteX[i]), std::fabs(in.siteY[i])});
    constexpr float LOW = 0x1p-32f, HIGH = 0x1p61f;
    if (largest == 0 || (largest >= LOW && largest <= HIGH)) return 0;
    int exponent = 0;  // largest in [2^(exponent - 1), 2^exponent)
    std::frexp(largest, &exponent);
    return (largest > HIGH ? 60 : 31) - exponent;
}

float scaled(float v, int32_t k) { return k == 0 ? v : std::ldexp(v, k); }

// The topology of the input's finite sites. A NaN or infinite site would
// enter the sweep with bisectors of NaN lines that disturb the neighbours
// of the sites around it, so the cells' and neighbours' sweep runs without
// such sites (the edges keep voronoi's sweep of every site), on the sites
// scaled by sweepScale. Leaves the site pairs of every bisector in input
// indices, and firstCopy[i] the input index of the copy of site i that
// entered the sweep (-1 for a site left out).
struct Topology {
    DiagramGenerator generator;
    GraphArray<float> sweptX;
    GraphArray<float> sweptY;
    GraphArray<int32_t> inputIndex;  // of each swept site, when some are left out
    GraphArray<int32_t> firstCopy;
    int32_t *pairs = nullptr;
    int32_t pairCount = 0;
};

bool sweepTopology(const GraphInput &in, GraphMemory &memory, Topology &t) {
    const int32_t n = in.numSites;
    int32_t finite = 0;
    for (int32_t i = 0; i < n; ++i) finite += finiteSite(in, i) ? 1 : 0;
    const int32_t k = sweepScale(in);
    GraphInput swept = in;
    if (finite < n || k != 0) {
        if (!t.sweptX.allocate(memory, std::size_t(finite)) ||
            !t.sweptY.allocate(memory, std::size_t(finite)) ||
            (finite < n && !t.inputIndex.allocate(memory, std::size_t(finite))))
            return false;
        int32_t m = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (!finiteSite(in, i)) continue;
            t.sweptX.data[m] = scaled(in.siteX[i], k);
            t.sweptY.data[m] = scaled(in.siteY[i], k);
            if (finite < n) t.inputIndex.data[m] = i;
            ++m;
        }
        swept.numSites = finite;
        swept.siteX = t.sweptX.data;
        swept.siteY = t.sweptY.data;
        // Only the emitted segments, which these functions do not read,
        // depend on the box and the minimum distance; they are scaled with
        // the sites all the same (an overflow to infinity is harmless).
        swept.borderX1 = scaled(in.borderX1, k);
        swept.borderX2 = scaled(in.borderX2, k);
        swept.borderY1 = scaled(in.borderY1, k);
        swept.borderY2 = scaled(in.borderY2, k);
        swept.minDistance = scaled(in.minDistance, k);
    }
    // The generator numbers its allocations from 1 again; the seam's
    // number is shifted past the ones made so far.
    const int32_t before = memory.allocationCount;
    const int32_t failing = memory.failingAllocation > before ? memory.failingAllocation - before : 0;
    const bool ok = runSweep(t.generator, swept, failing);
    memory.allocationCount = before + t.generator.memory.allocationsMade();
    if (!ok || !t.firstCopy.allocate(memory, std::size_t(n))) return false;

    int32_t *pairs = t.generator.bisectorSites;
    t.pairs = pairs;
    t.pairCount = t.generator.bisectorSiteCount;
    std::fill(t.firstCopy.data, t.firstCopy.data + n, -1);
    if (finite < n) {
        const int32_t *index = t.inputIndex.data;
        for (int32_t m = 0; m < 2 * t.pairCount; ++m)
            pairs[m] = pairs[m] >= 0 && pairs[m] < finite ? index[pairs[m]] : -1;
        for (int32_t m = 0; m < finite; ++m) {
            const int32_t first = t.generator.firstCopy[m];
            t.firstCopy.data[index[m]] = first >= 0 && first < finite ? index[first] : -1;
        }
    } else {
        std::copy(t.generator.firstCopy, t.generator.firstCopy + n, t.firstCopy.data);
    }
    return true;
}

int32_t neighbourTableOf(Topology &t, const GraphInput &in, GraphMemory &memory,
                         NeighbourTable &table) {
    bool tooLarge = false;
    const SiteArrays sites{in.numSites, in.siteX, in.siteY};
    if (buildNeighbourTable(sites, t.pairs, t.pairCount, in.minDistance, memory, table, tooLarge))
        return 0;
    return tooLarge ? VORONOI_GRAPH_ERROR_TOO_LARGE : VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
}

// The sweep of the finite sites and their neighbour table, as the cells and
// the neighbours both start: 0, or the status to return.
int32_t sweepNeighbours(const GraphInput &in, GraphMemory &memory, Topology &topology,
                        NeighbourTable &table) {
    if (!sweepTopology(in, memory, topology)) return VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    return neighbourTableOf(topology, in, memory, table);
}

}  // namespace

int32_t computeEdges(const GraphInput &in, const EdgeOutput &out, AllocationSeam *seam) {
    DiagramGenerator generator;
    GraphMemory memory;
    memory.failingAllocation = seam != nullptr ? seam->failingAllocation : 0;
    const bool swept = runSweep(generator, in, memory.failingAllocation);
    memory.allocationCount = generator.memory.allocationsMade();
    // A count below 2 has no segments to name, and a negative one no sites.
    const SiteArrays sites{std::max(in.numSites, 0), in.siteX, in.siteY};
    GraphArray<int32_t> firstCopy;
    const bool named = !swept || in.numSites < 2 || findFirstCopies(sites, memory, firstCopy);
    report(seam, memory.allocationCount);
    if (!swept || !named) return VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    const int32_t recorded = generator.segmentSiteCount;
    const int32_t *pairs = generator.segmentSites;
    auto nameOf = [&](int32_t site) {
        return site >= 0 && firstCopy.data != nullptr ? firstCopy.data[site] : site;
    };
    generator.resetSegmentIterator();
    int32_t k = 0;
    float x1, y1, x2, y2;
    constexpr int32_t AHEAD = 16;  // segments between a prefetch and its use
    while (generator.nextSegment(x1, y1, x2, y2)) {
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
    GraphMemory memory;
    memory.failingAllocation = seam != nullptr ? seam->failingAllocation : 0;
    Topology topology;
    NeighbourTable table;
    CellWork work;
    int32_t status = sweepNeighbours(in, memory, topology, table);
    if (status == 0 && !allocateCellWork(table.maxDegree, memory, work))
        status = VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    report(seam, memory.allocationCount);
    if (status != 0) return status;
    // The sweep's segments are not needed; their memory goes before the cells'.
    topology.generator.releaseSegments();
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
    GraphMemory memory;
    memory.failingAllocation = seam != nullptr ? seam->failingAllocation : 0;
    Topology topology;
    NeighbourTable table;
    const int32_t status = sweepNeighbours(in, memory, topology, table);
    report(seam, memory.allocationCount);
    if (status != 0) return status;
    const int32_t total = table.offsets.data[n];
    if (out.offsets != nullptr) std::copy(table.offsets.data, table.offsets.data + n + 1, out.offsets);
    if (total <= out.capacity)
        std::copy(table.neighbours.data, table.neighbours.data + total, out.neighbours);
    return total;
}

}  // namespace vor
