// A frozen copy of the engine as it was before the queue, beach line, pools
// and output list were rebuilt for speed: bucket lists walked from their
// heads, the beach-line hash with its lazy purge, one record per segment.
// Test code only. The rebuilt engine must give the same bits for every
// input, NaN and infinite coordinates included; the differential tests and
// the fuzzer check it against this.
#pragma once

#include <cstdint>
#include <vector>

namespace vor_reference {

struct Segment {
    float x1, y1, x2, y2;
};

// Same arguments and output order as voronoi(); returns every segment.
std::vector<Segment> referenceVoronoi(int32_t numSites, float borderX1, float borderX2,
                                      float borderY1, float borderY2, float minDistance,
                                      const float *siteX, const float *siteY);

}  // namespace vor_reference
