// Calls the library with output room for every segment it may return.
#pragma once

#include <vector>

#include "records.h"

namespace vcli {

// The segments of the sites clipped to box, in the library's order.
// Throws std::bad_alloc when the output room cannot be allocated.
std::vector<Segment> runDiagram(const Sites &sites, Box box, float minDistance);

// Each edge once: drops zero-length segments and any segment equal to an
// earlier one, end points in either order. Keeps the order otherwise.
std::vector<Segment> dedupeSegments(const std::vector<Segment> &segments);

// The indices of the segments that dedupeSegments keeps, in order.
std::vector<std::size_t> dedupeIndices(const std::vector<Segment> &segments);

}  // namespace vcli
