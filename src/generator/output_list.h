// OutputList: the segments one run emits, kept in blocks (one allocation per
// block rather than per segment) and read back newest first.
//
// The blocks come from the run's memory; a block that cannot be allocated
// drops its segment and leaves the failure in the memory, which ends the
// run. The list survives the run until it is released or the next run
// starts.
#pragma once

#include <cstdint>

#include "records.h"
#include "run_memory.h"

namespace vor {

class OutputList {
public:
    explicit OutputList(RunMemory &memory) : memory(memory) {}
    ~OutputList() { releaseSegments(); }
    OutputList(const OutputList &) = delete;
    OutputList &operator=(const OutputList &) = delete;

    // Empties the list for a run over siteCount sites, which sizes its
    // first block.
    void startRun(int32_t siteCount);
    void emitSegment(float x1, float y1, float x2, float y2);
    void releaseSegments();

    // The cursor starts at the newest segment; nextSegment writes nothing
    // once the oldest has been read. Reading does not consume.
    void resetSegmentIterator();
    bool nextSegment(float &x1, float &y1, float &x2, float &y2);

private:
    RunMemory &memory;
    int32_t firstBlockCapacity = 1;
    OutputBlock *newestBlock = nullptr;
    OutputBlock *cursorBlock = nullptr;
    int32_t cursorIndex = 0;
};

}  // namespace vor
