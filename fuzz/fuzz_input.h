// Turns fuzzer bytes into one call of voronoi: a site count, the sites, a
// box and a minimum distance. The decoding leans hard on the values that
// hosts get wrong: NaN, infinities, signed zeros, denormals, the ends of the
// float range, repeated sites, sites on one line and boxes of zero or
// negative extent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vor_fuzz {

// Allocation numbers to fail are drawn up to this; a run of MAX_SITES
// sites makes about 3.3 allocations per site.
constexpr int32_t MAX_FAILING_ALLOCATION = 4096;

// Never more sites than this: keeps one input well under the fuzzer's
// time-out even when every site shares one x.
constexpr int32_t MAX_SITES = 1000;

struct FuzzCase {
    int32_t numSites = 0;    // may be negative; then the arrays stay empty
    std::vector<float> xs;   // exactly max(0, numSites) values
    std::vector<float> ys;
    float borderX1 = 0, borderX2 = 0, borderY1 = 0, borderY2 = 0;
    float minDistance = 0;
    // When not 0, the number of the allocation to fail in a run of the
    // generator on the same input.
    int32_t failingAllocation = 0;
};

FuzzCase decodeCase(const uint8_t *data, std::size_t size);

}  // namespace vor_fuzz
