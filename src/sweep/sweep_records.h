// SweepRecords: the vertices and bisectors of one run, from node pools of
// the run's memory, and the reference counts that give them back.
//
// A vertex record lives while a queued event, a bisector's end or a
// region refers to it; the input sites' records are counted the same way,
// so that a site no bisector names any more is reused as a vertex. A
// bisector lives until both its ends are known. Records come from the
// pools' chunks, which go with the rest of the run's memory.
#pragma once

#include <cstdint>

#include "records.h"
#include "run_memory.h"

namespace vor {

class SweepRecords {
public:
    explicit SweepRecords(RunMemory &memory) : memory(memory) {}
    SweepRecords(const SweepRecords &) = delete;
    SweepRecords &operator=(const SweepRecords &) = delete;

    // Empty pools for a run, after the memory's chunk size is set.
    void startRun();

    // The bisector of lower and upper, with open ends and a reference to
    // each site. Null only when the run's memory fails (which it keeps).
    Bisector *bisector(Site *lower, Site *upper);
    // A vertex record at (x, y) with no references yet; null only when the
    // run's memory fails.
    Site *vertex(float x, float y);
    // A bisector whose ends are both known: its sites' references and its
    // record go back.
    void completed(Bisector *e);

    void addRef(Site *s) { ++s->refCount; }
    void releaseRef(Site *s) {
        if (--s->refCount == 0) memory.poolGive(s, sitePool);
    }

private:
    RunMemory &memory;
    NodePool sitePool{};
    NodePool bisectorPool{};
};

}  // namespace vor
