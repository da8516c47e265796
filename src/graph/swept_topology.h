// What the diagram's graph is built from: the sweep's combinatorics of the
// finite sites, in input indices, and the input coordinates themselves.
#pragma once

#include <cstdint>

namespace vor {

struct SweptTopology {
    int32_t siteCount;  // input sites
    const float *x;     // input coordinates, siteCount each
    const float *y;
    // Per input site: the input index of the copy that entered the sweep
    // (itself for a first copy), or -1 for a site left out (NaN, infinite).
    const int32_t *firstCopy;
    // The three sites of each of the sweep's circle events, in the order
    // the sweep met them, not oriented: first copies, or -1 where the
    // sweep's arithmetic left a region without an input site.
    const int32_t *triangleSites;
    int32_t triangleCount;
    // The two sites of each bisector the sweep made (first copies or -1).
    const int32_t *pairSites;
    int32_t pairCount;
    // The first copies, each once, in the sweep's order (by y, then x).
    const int32_t *sweepOrder;
    int32_t sweepOrderCount;
};

}  // namespace vor
