// Areas and centroids of a planar graph's cells.
#pragma once

#include "planar_graph.h"

namespace vor {

// (filled in by the cell-measure code)

}  // namespace vor
