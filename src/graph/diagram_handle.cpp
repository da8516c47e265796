// The exact Delaunay triangulation of the finite sites, then the graph, the
// hull and find's tree from it, in memory the handle owns; and the
// relaxation, which measures each step's cells from its triangulation.
#include "diagram_handle.h"

#include <algorithm>
#include <new>

#include "cell_builder.h"
#include "delaunay.h"
#include "lloyd_cells.h"

namespace vor {

namespace {

// The neighbours along the line, as site pairs, where there are no
// triangles.
bool linePairs(const Triangulation &t, Allocator &memory, OwnedArray<int32_t> &pairs,
               int32_t &count) {
    // With triangles present the count stays 0 and pairs is left unallocated, as the edges then
    // come from the triangles.
    count = 0;
    if (t.triangleCount > 0) return true;
    // The maximum keeps the request above zero when there are no sites. Four sites on a line give
    // three pairs; none or one gives no pair.
    if (!pairs.allocate(memory, 2 * std::size_t(std::max(t.lineCount, 1)))) return false;
    for (int32_t k = 0; k + 1 < t.lineCount; ++k) {
        pairs.data[2 * count] = t.line.data[k];
        pairs.data[2 * count + 1] = t.line.data[k + 1];
        ++count;
    }
    return true;
}

// Fills the handle step by step and returns at the first failure, leaving it partly built;
// createDiagram then destroys it, so nothing is undone here.
int32_t fill(const GraphInput &in, Allocator &memory, voronoi_diagram &d) {
    const int32_t n = in.numSites;
    d.siteCount = n;
    bool tooLarge = false;
    // Captured by reference, so the flag is read when a step fails, not when the lambda is made.
    auto failure = [&tooLarge] {
        return tooLarge ? VORONOI_GRAPH_ERROR_TOO_LARGE : VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    };
    // Local to this call: the view below only borrows its arrays, so it has to outlive the graph's
    // construction, and the hull is copied because it is kept in the handle.
    Triangulation triangulation;
    if (!triangulate(n, in.siteX, in.siteY, memory, triangulation, tooLarge)) return failure();
    OwnedArray<int32_t> pairs;
    int32_t pairCount = 0;
    if (!linePairs(triangulation, memory, pairs, pairCount))
        return VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;

    const DelaunayTopology view{n,
                                in.siteX,
                                in.siteY,
                                triangulation.firstCopy.data,
                                triangulation.corners.data,
                                triangulation.triangleCount,
                                pairs.data,
                                pairCount,
                                triangulation.halfEdges.data};
    CellBox box{};
    // A box without area is no error here; the flag goes on to the graph's construction.
    const bool boxHasArea = makeCellBox(in.borderX1, in.borderX2, in.borderY1, in.borderY2, box);
    if (!buildPlanarGraph(view, box, boxHasArea, memory, d.graph, tooLarge)) return failure();
    if (!d.hull.allocate(memory, std::size_t(triangulation.hullCount)))
        return VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    d.hullCount = triangulation.hullCount;
    std::copy(triangulation.hull.data, triangulation.hull.data + d.hullCount, d.hull.data);
    const SiteArrays sites{n, in.siteX, in.siteY};
    if (!buildSiteTree(sites, triangulation.firstCopy.data, memory, d.tree))
        return VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    return 0;
}

}  // namespace

int32_t createDiagram(const GraphInput &in, AllocationSeam *seam, voronoi_diagram **diagram) {
    if (diagram == nullptr) return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    *diagram = nullptr;
    // With no sites the coordinate arrays may be null, and a handle is still built.
    if (in.numSites < 0 || (in.numSites > 0 && (in.siteX == nullptr || in.siteY == nullptr)))
        return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    Allocator memory(seam != nullptr ? seam->failingAllocation : 0);
    // The handle itself is counted like every other allocation.
    void *block = memory.allocate(sizeof(voronoi_diagram));
    // Holds if the block could not be allocated; otherwise fill's result replaces it.
    int32_t status = VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    voronoi_diagram *d = nullptr;
    if (block != nullptr) {
        d = new (block) voronoi_diagram();
        status = fill(in, memory, *d);
    }
    // Reported on success and failure alike, before the handle is destroyed.
    if (seam != nullptr) seam->allocationsMade = memory.allocationsMade();
    if (status != 0) {
        destroyDiagram(d);
        return status;
    }
    *diagram = d;
    return 0;
}

void destroyDiagram(voronoi_diagram *diagram) {
    if (diagram == nullptr) return;
    // The handle was constructed in place in a block from the Allocator, so its destructor is
    // called by hand, which frees the arrays it owns, and only then is the block released. A plain
    // delete would not match that allocation.
    diagram->~voronoi_diagram();
    Allocator::release(diagram);
}

// Works on private copies of the coordinates and writes the output only at the end, so the output
// arrays may be the input arrays, and on failure they stay untouched.
int32_t relaxSites(const GraphInput &in, int32_t iterations, float *outX, float *outY,
                   AllocationSeam *seam) {
    const int32_t n = in.numSites;
    if (n < 0 || iterations < 0 ||
        (n > 0 && (in.siteX == nullptr || in.siteY == nullptr || outX == nullptr ||
                   outY == nullptr)))
        return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT;
    Allocator memory(seam != nullptr ? seam->failingAllocation : 0);
    OwnedArray<float> x, y;
    OwnedArray<double> centroidX, centroidY, area;
    int32_t status = 0;
    if (!x.allocate(memory, std::size_t(n)) || !y.allocate(memory, std::size_t(n)) ||
        !centroidX.allocate(memory, std::size_t(n)) ||
        !centroidY.allocate(memory, std::size_t(n)) || !area.allocate(memory, std::size_t(n)))
        status = VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
    if (status == 0) {
        std::copy(in.siteX, in.siteX + n, x.data);
        std::copy(in.siteY, in.siteY + n, y.data);
    }
    // If the box has no area the loop below does not run, and the sites come out unchanged, as
    // they do with 0 iterations.
    CellBox box{};
    const bool boxHasArea = makeCellBox(in.borderX1, in.borderX2, in.borderY1, in.borderY2, box);
    // Each step triangulates the sites so far and measures the cells from
    // the triangles; its memory goes before the next one's.
    for (int32_t step = 0; step < iterations && status == 0 && boxHasArea; ++step) {
        // Declared inside the loop so that its arrays are freed at the end of each step rather
        // than piling up over the iterations.
        Triangulation triangulation;
        bool tooLarge = false;
        if (!triangulate(n, x.data, y.data, memory, triangulation, tooLarge) ||
            !lloydCells(triangulation, n, x.data, y.data, box, memory, centroidX.data,
                        centroidY.data, area.data)) {
            // lloydCells is not given the flag, so when it fails after a successful triangulation
            // that left the flag false, the status is out of memory.
            status = tooLarge ? VORONOI_GRAPH_ERROR_TOO_LARGE : VORONOI_GRAPH_ERROR_OUT_OF_MEMORY;
            break;
        }
        for (int32_t i = 0; i < n; ++i) {
            // Written as a negation so that a NaN area is skipped too. A site without a positive
            // area stays where it is for this step and takes part in the next triangulation from
            // there.
            if (!(area.data[i] > 0)) continue;
            // The centroid is rounded to float at every step, so the next triangulation sees
            // exactly the positions that would be returned if the steps ended here.
            x.data[i] = float(centroidX.data[i]);
            y.data[i] = float(centroidY.data[i]);
        }
    }
    if (seam != nullptr) seam->allocationsMade = memory.allocationsMade();
    if (status != 0) return status;
    std::copy(x.data, x.data + n, outX);
    std::copy(y.data, y.data + n, outY);
    return 0;
}

}  // namespace vor
