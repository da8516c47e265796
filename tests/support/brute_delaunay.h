// A topology for small inputs without the triangulation code: the Delaunay
// triangulation by brute force (every empty circle, exactly), with each
// circle through four or more sites triangulated as a fan.
#pragma once

#include <cstdint>
#include <vector>

#include "delaunay_topology.h"

namespace vor_test {

struct TopologyFixture {
    std::vector<float> x, y;
    std::vector<int32_t> firstCopy, triangles, pairs;
    vor::DelaunayTopology view() const;
};

// O(n^4): for n up to a few dozen sites. Triangles in no particular
// orientation (every other one clockwise) so that the graph has to orient
// them; sites all on one line give no triangles and their consecutive
// pairs.
TopologyFixture bruteForceTopology(const std::vector<float> &x, const std::vector<float> &y);

}  // namespace vor_test
