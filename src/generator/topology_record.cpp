// The topology record's arrays, sized once by the bounds of a run, and its
// writers, which still check those bounds.
#include "topology_record.h"

#include <cstdint>

#include "voronoi.h"

namespace vor {

namespace {

// No public bound covers the bisectors, which callers never see: a run with
// n sites makes at most n - 1 site-event and 2n - 2 circle-event bisectors,
// 3n - 3 in all; the array has room for 3n. The bounds are 64-bit, as is
// the public macro, so that they cannot wrap where size_t has 32 bits.
int64_t bisectorBound(int32_t n) { return n > 0 ? 3 * int64_t(n) : 0; }
int64_t segmentBound(int32_t n) { return VORONOI_MAX_SEGMENTS(n); }

}  // namespace

// An array of `pairs` index pairs; where its byte count would pass size_t
// the run fails like an allocation, rather than take a wrapped size.
int32_t *TopologyRecord::allocatePairs(int64_t pairs) {
    if (static_cast<uint64_t>(pairs) > SIZE_MAX / (2 * sizeof(int32_t))) {
        memory.markFailed();
        return nullptr;
    }
    return static_cast<int32_t *>(
        memory.allocate(static_cast<std::size_t>(pairs) * 2 * sizeof(int32_t)));
}

bool TopologyRecord::begin(const Site *runSites, int32_t runSiteCount, bool withSegments) {
    release();
    releaseSiteOrder();
    sites = runSites;
    siteCount = runSiteCount;
    const std::size_t n = static_cast<std::size_t>(siteCount);
    siteOrder = static_cast<int32_t *>(memory.allocate(n * sizeof(int32_t)));
    if (siteOrder == nullptr) return false;
    firstCopies = static_cast<int32_t *>(memory.allocate(n * sizeof(int32_t)));
    if (firstCopies == nullptr) return false;
    bisectorPairs = allocatePairs(bisectorBound(siteCount));
    if (bisectorPairs == nullptr) return false;
    if (withSegments) {
        segmentPairs = allocatePairs(segmentBound(siteCount));
        if (segmentPairs == nullptr) return false;
    }
    for (std::size_t k = 0; k < n; ++k) {
        siteOrder[k] = sites[k].inputIndex;
        firstCopies[k] = static_cast<int32_t>(k);
    }
    return true;
}

void TopologyRecord::releaseSiteOrder() {
    memory.release(siteOrder);
    siteOrder = nullptr;
    sites = nullptr;
    siteCount = 0;
}

void TopologyRecord::release() {
    memory.release(segmentPairs);
    segmentPairs = nullptr;
    segmentPairCount = 0;
    memory.release(bisectorPairs);
    bisectorPairs = nullptr;
    bisectorPairCount = 0;
    memory.release(firstCopies);
    firstCopies = nullptr;
}

int32_t TopologyRecord::siteIndexOf(const Site *s) const {
    // Regions are always records of the site array; anything else (which a
    // run with NaN coordinates could in principle produce) maps to -1.
    const auto address = reinterpret_cast<std::uintptr_t>(s);
    const auto first = reinterpret_cast<std::uintptr_t>(sites);
    if (siteOrder == nullptr || address < first) return -1;
    const std::uintptr_t slot = (address - first) / sizeof(Site);
    if (slot >= static_cast<std::uintptr_t>(siteCount)) return -1;
    return siteOrder[slot];
}

void TopologyRecord::recordBisectorSites(const Bisector *e) {
    if (bisectorPairCount >= bisectorBound(siteCount)) return;
    bisectorPairs[2 * bisectorPairCount] = siteIndexOf(e->region[0]);
    bisectorPairs[2 * bisectorPairCount + 1] = siteIndexOf(e->region[1]);
    ++bisectorPairCount;
}

void TopologyRecord::recordSegmentSites(const Bisector *e) {
    if (segmentPairs == nullptr || segmentPairCount >= segmentBound(siteCount)) return;
    segmentPairs[2 * segmentPairCount] = siteIndexOf(e->region[0]);
    segmentPairs[2 * segmentPairCount + 1] = siteIndexOf(e->region[1]);
    ++segmentPairCount;
}

void TopologyRecord::recordSiteEntry(const Site *s, const Site *entered) {
    const int32_t index = siteIndexOf(s);
    if (index >= 0) firstCopies[index] = siteIndexOf(entered);
}

}  // namespace vor
