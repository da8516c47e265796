// The invariant checker of the diagram's triangles and hull: says what is
// wrong with them for the given sites, or nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vor_test {

// Checks that triangles (three site indices each) are counter-clockwise,
// name only the first copies of finite sites, and tile the convex hull of
// the distinct finite sites exactly once (each edge in one or two
// triangles, opposite ways in two; the boundary edges form one cycle; the
// areas sum to the hull's); that the hull is that hull, counter-clockwise
// from the lowest site, without sites inside its edges; and that no site
// lies inside a triangle's circumcircle by more than a relative tolerance
// of its rounding (emptyCircleFaults counts those, which the caller may
// allow on near-degenerate input). Returns "" when all hold.
std::string validateTriangulation(const std::vector<float> &x, const std::vector<float> &y,
                                  const std::vector<int32_t> &triangles,
                                  const std::vector<int32_t> &hull, int64_t &emptyCircleFaults);

}  // namespace vor_test
