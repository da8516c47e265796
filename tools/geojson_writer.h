// Cells as GeoJSON (RFC 7946).
#pragma once

#include <ostream>

#include "graph_run.h"

namespace vcli {

// A FeatureCollection with one Polygon Feature per non-empty cell, its
// "site" property the site's index; each ring counter-clockwise and closed
// (the first position repeated at the end). Sites without a cell have no
// feature. Coordinates that are 32-bit floats (the box's sides) are
// written as floats, "0.35"; the others as the shortest text of the double.
void writeGeoJson(std::ostream &out, const Cells &cells);

}  // namespace vcli
