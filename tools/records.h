// Plain records shared by the parts of the command-line tool.
#pragma once

#include <cstdint>
#include <vector>

#include "voronoi.h"

namespace vcli {

struct Sites {
    std::vector<float> x;
    std::vector<float> y;
};

// The clip rectangle as the library takes it: an x range and a y range.
struct Box {
    float x1, x2, y1, y2;
};

struct Segment {
    float x1, y1, x2, y2;
};

// The input indices of the two sites whose bisector a segment lies on.
struct SitePair {
    std::int32_t first, second;
};

// The library's largest site count whose segment bound still fits its
// 32-bit result.
constexpr std::int64_t largestSiteCount() {
    std::int64_t fits = 0, tooMany = std::int64_t{INT32_MAX} + 1;
    while (tooMany - fits > 1) {
        const std::int64_t mid = fits + (tooMany - fits) / 2;
        (VORONOI_MAX_SEGMENTS(mid) <= INT32_MAX ? fits : tooMany) = mid;
    }
    return fits;
}
constexpr std::int64_t MAX_SITES = largestSiteCount();

}  // namespace vcli
