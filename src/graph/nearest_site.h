// The nearest site to query points: a grid over the sites gives each query
// a start, and a walk over the Delaunay neighbours from there finds the
// nearest, comparing distances exactly.
#pragma once

#include <cstdint>

#include "graph_memory.h"
#include "neighbour_table.h"

namespace vor {

struct SiteGrid;  // defined in nearest_site.cpp

// (filled in by the nearest-site code)

}  // namespace vor
