// Calls the graph library: segments with their sites, and cells.
#pragma once

#include <cstdint>
#include <vector>

#include "records.h"

namespace vcli {

// voronoi_edges: the segments of runDiagram, with sites[j] the two sites of
// segments[j]. Throws std::bad_alloc when the library runs out of memory.
struct Edges {
    std::vector<Segment> segments;
    std::vector<SitePair> sites;
};
Edges runEdges(const Sites &sites, Box box, float minDistance);

// voronoi_cells: cell i is vertices [offsets[i], offsets[i + 1]).
struct Cells {
    std::vector<std::int32_t> offsets;
    std::vector<double> x, y;
};
Cells runCells(const Sites &sites, Box box, float minDistance);

}  // namespace vcli
