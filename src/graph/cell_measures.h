// Areas and centroids of a planar graph's cells.
#pragma once

#include "planar_graph.h"

namespace vor {

// For each of graph.siteCount cells, into the arrays that are not null:
// the area of its ring (positive, the rings being counter-clockwise) and
// its centroid. An empty ring has area 0 and a NaN centroid; a ring of
// zero area that has vertices (fewer than three, or all on one line) has
// the mean of its vertices as centroid. O(ring entries).
void cellMeasures(const PlanarGraph &graph, double *centroidX, double *centroidY, double *area);

}  // namespace vor
