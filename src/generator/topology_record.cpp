// Which input sites each emitted segment and each bisector belongs to, for
// the graph library. The plain export leaves recordTopology off and none of
// this runs.
//
// The sort moves whole Site records, so generate() parks each site's input
// index in its refCount while the sort runs; beginTopology() reads it back
// into siteOrder before the counts are cleared for the sweep.
#include <cstdint>

#include "diagram_generator.h"

namespace vor {

namespace {

// A run with n sites makes at most n - 1 site-event and 2n - 2 circle-event
// bisectors, and emits at most 4n - 5 segments; the arrays are sized by
// these bounds once, and the writers still check them.
std::size_t bisectorBound(int32_t n) { return n > 0 ? 3 * std::size_t(n) : 0; }
std::size_t segmentBound(int32_t n) { return n > 0 ? 4 * std::size_t(n) : 0; }

}  // namespace

bool DiagramGenerator::beginTopology() {
    const std::size_t n = static_cast<std::size_t>(siteCount);
    siteOrder = static_cast<int32_t *>(memory.allocate(n * sizeof(int32_t)));
    if (siteOrder == nullptr) return false;
    firstCopy = static_cast<int32_t *>(memory.allocate(n * sizeof(int32_t)));
    if (firstCopy == nullptr) return false;
    bisectorSites =
        static_cast<int32_t *>(memory.allocate(2 * bisectorBound(siteCount) * sizeof(int32_t)));
    if (bisectorSites == nullptr) return false;
    if (emitSegments) {
        segmentSites = static_cast<int32_t *>(
            memory.allocate(2 * segmentBound(siteCount) * sizeof(int32_t)));
        if (segmentSites == nullptr) return false;
    }
    for (std::size_t k = 0; k < n; ++k) {
        siteOrder[k] = sites[k].refCount;
        firstCopy[k] = static_cast<int32_t>(k);
    }
    return true;
}

int32_t DiagramGenerator::siteIndexOf(const Site *s) const {
    // Regions are always records of the site array; anything else (which a
    // run with NaN coordinates could in principle produce) maps to -1.
    const auto address = reinterpret_cast<std::uintptr_t>(s);
    const auto first = reinterpret_cast<std::uintptr_t>(sites);
    if (address < first) return -1;
    const std::uintptr_t slot = (address - first) / sizeof(Site);
    if (slot >= static_cast<std::uintptr_t>(siteCount)) return -1;
    return siteOrder[slot];
}

void DiagramGenerator::recordBisectorSites(const Bisector *e) {
    if (std::size_t(bisectorSiteCount) >= bisectorBound(siteCount)) return;
    bisectorSites[2 * bisectorSiteCount] = siteIndexOf(e->region[0]);
    bisectorSites[2 * bisectorSiteCount + 1] = siteIndexOf(e->region[1]);
    ++bisectorSiteCount;
}

void DiagramGenerator::recordSegmentSites(const Bisector *e) {
    if (std::size_t(segmentSiteCount) >= segmentBound(siteCount)) return;
    segmentSites[2 * segmentSiteCount] = siteIndexOf(e->region[0]);
    segmentSites[2 * segmentSiteCount + 1] = siteIndexOf(e->region[1]);
    ++segmentSiteCount;
}

void DiagramGenerator::recordSiteEntry(const Site *s, const Site *entered) {
    const int32_t index = siteIndexOf(s);
    if (index >= 0) firstCopy[index] = siteIndexOf(entered);
}

void DiagramGenerator::releaseTopology() {
    memory.release(segmentSites);
    segmentSites = nullptr;
    segmentSiteCount = 0;
    memory.release(bisectorSites);
    bisectorSites = nullptr;
    bisectorSiteCount = 0;
    memory.release(firstCopy);
    firstCopy = nullptr;
}

}  // namespace vor
