// TopologyRecord: which input sites each emitted segment and each bisector
// belongs to, and which copy of each site entered the sweep, for the graph
// library. The plain export never begins one, and none of it runs.
//
// The site order (a slot of the sorted site array to its input index) lives
// as long as the site array; the rest survives the run like the output
// list: two input indices per emitted segment in emission order (oldest
// first), two per bisector made, and one per input site for the copy that
// entered the sweep (itself unless it repeats an earlier one).
#pragma once

#include <cstdint>

#include "records.h"
#include "run_memory.h"

namespace vor {

class TopologyRecord {
public:
    explicit TopologyRecord(RunMemory &memory) : memory(memory) {}
    ~TopologyRecord() {
        releaseSiteOrder();
        release();
    }
    TopologyRecord(const TopologyRecord &) = delete;
    TopologyRecord &operator=(const TopologyRecord &) = delete;

    // Reads each sorted site's inputIndex; with withSegments off no segment
    // is recorded and segmentSites() stays null. False when memory fails.
    bool begin(const Site *sites, int32_t siteCount, bool withSegments);
    // With the site array, whose slots it maps.
    void releaseSiteOrder();
    // Everything else: the record of a run that failed or is done with.
    void release();

    // The input index of a record of the site array; -1 for any other.
    int32_t siteIndexOf(const Site *s) const;
    void recordBisectorSites(const Bisector *e);
    void recordSegmentSites(const Bisector *e);
    void recordSiteEntry(const Site *s, const Site *entered);

    // Null until begin() succeeds and after release().
    const int32_t *firstCopy() const { return firstCopies; }
    const int32_t *segmentSites() const { return segmentPairs; }
    int32_t segmentSiteCount() const { return segmentPairCount; }
    const int32_t *bisectorSites() const { return bisectorPairs; }
    int32_t bisectorSiteCount() const { return bisectorPairCount; }
    // The bisectors' pairs for a caller that maps them to indices of its
    // own in place (the graph sweep, which leaves some sites out).
    int32_t *bisectorSitesToRemap() { return bisectorPairs; }

private:
    int32_t *allocatePairs(int64_t pairs);

    RunMemory &memory;
    const Site *sites = nullptr;
    int32_t siteCount = 0;
    int32_t *siteOrder = nullptr;
    int32_t *segmentPairs = nullptr;
    int32_t segmentPairCount = 0;
    int32_t *bisectorPairs = nullptr;
    int32_t bisectorPairCount = 0;
    int32_t *firstCopies = nullptr;
};

}  // namespace vor
