// Each site's neighbours, from the site pairs whose bisectors the sweep
// made: sorted, each once, symmetric, in compressed rows (CSR).
#pragma once

#include <cstdint>

#include "allocator.h"

namespace vor {

struct SiteArrays {
    int32_t count;
    const float *x;
    const float *y;
};

struct NeighbourTable {
    OwnedArray<int32_t> offsets;     // count + 1 entries
    OwnedArray<int32_t> neighbours;  // offsets[count] entries
    int32_t maxDegree = 0;
};

// Fills table from pairCount pairs (pairs[2k], pairs[2k + 1]) of input
// indices. Left out: pairs naming a site outside 0..count-1 or a site twice,
// pairs with a NaN or infinite coordinate, pairs that repeat a site's
// coordinates, and pairs closer together than minDistance (by the sweep's
// own distance test, so that exactly the pairs whose edge voronoi() drops
// are missing); their first index is overwritten with -1. False when memory
// runs out or the table would have more than 2^31 - 1 entries (tooLarge
// set).
bool buildNeighbourTable(const SiteArrays &sites, int32_t *pairs, int32_t pairCount,
                         float minDistance, Allocator &memory, NeighbourTable &table,
                         bool &tooLarge);

// Asks the processor to fetch site i's coordinates ahead of their use: the
// pairs and rows name sites in no order, so most of their reads would miss
// the cache.
inline void prefetchSite(const SiteArrays &sites, int32_t i) {
#if defined(__GNUC__)
    __builtin_prefetch(sites.x + i);
    __builtin_prefetch(sites.y + i);
#else
    (void)sites;
    (void)i;
#endif
}

}  // namespace vor
