// Cells as GeoJSON (RFC 7946).
#pragma once

#include <ostream>

#include "graph_run.h"

namespace vcli {

// A FeatureCollection with one Polygon Feature per non-empty cell, its
// "site" property the site's index; each ring counter-clockwise and closed
// (the first position repeated at the end). Sites without a cell have no
// feature.
void writeGeoJson(std::ostream &out, const Cells &cells);

// The shortest decimal text that reads back as the same double.
std::string formatDouble(double v);

}  // namespace vcli
