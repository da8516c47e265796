// The sweep that voronoi_cells and voronoi_neighbours run: the finite sites
// only, scaled by a power of two out of the ranges where float arithmetic
// overflows or underflows, recording the sites of every bisector in input
// indices and clipping no segment.
#pragma once

#include <cstdint>

#include "diagram_generator.h"
#include "graph_calls.h"
#include "allocator.h"

namespace vor {

// The topology of the input's finite sites. A NaN or infinite site would
// enter the sweep with bisectors of NaN lines that disturb the neighbours
// of the sites around it, so this sweep runs without such sites. Every
// index below is an input index; firstCopy[i] is the input index of the
// copy of site i that entered the sweep (-1 for a site left out).
struct Topology {
    // The sweep allocates through the call's allocator, which outlives it.
    explicit Topology(Allocator &memory) : generator(memory) {}
    DiagramGenerator generator;
    OwnedArray<float> sweptX;
    OwnedArray<float> sweptY;
    OwnedArray<int32_t> inputIndex;  // of each swept site, when some are left out
    OwnedArray<int32_t> firstCopy;
    int32_t *pairs = nullptr;  // two per bisector
    int32_t pairCount = 0;
};

// False when memory runs out; memory is the one topology.generator
// allocates through.
bool sweepTopology(const GraphInput &in, Allocator &memory, Topology &topology);

// The sweep of voronoi() with the topology record on, segments and all, as
// voronoi_edges needs it, by a generator made with the call's allocator.
// False when memory runs out.
bool sweepWithSegments(DiagramGenerator &generator, const GraphInput &in);

}  // namespace vor
