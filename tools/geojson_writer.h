// Cells and the planar graph as GeoJSON (RFC 7946).
#pragma once

#include <ostream>

#include "diagram_run.h"
#include "graph_run.h"

namespace vcli {

// A FeatureCollection with one Polygon Feature per non-empty cell, its
// "site" property the site's index; each ring counter-clockwise and closed
// (the first position repeated at the end). Sites without a cell have no
// feature. Coordinates that are 32-bit floats (the box's sides) are
// written as floats, "0.35"; the others as the shortest text of the double.
void writeGeoJson(std::ostream &out, const Cells &cells);

// A FeatureCollection with one LineString Feature per edge of the graph, in
// the graph's order, properties "vertex1" and "vertex2" (its ends' vertex
// indices) and "site1" and "site2" (the sites on either side; site2 null on
// a piece of the box's side). A vertex is written the same way at every
// edge it ends, so that GIS tools join the edges by their end points.
void writeGraphGeoJson(std::ostream &out, const PlanarGraph &graph);

}  // namespace vcli
