// The output list's blocks and its cursor.
#include "output_list.h"

#include "voronoi.h"

namespace vor {

namespace {

// Capacity of every block after the first: 8192 segments of four floats, 131072 bytes behind the
// header.
constexpr int32_t SEGMENT_BLOCK = 8192;

float *blockValues(OutputBlock *block) { return reinterpret_cast<float *>(block + 1); }

}  // namespace

void OutputList::startRun(int32_t siteCount) {
    releaseSegments();
    // The first block is no larger than the run can fill; the macro's
    // int64_t keeps the bound of a huge count from overflowing.
    const int64_t bound = VORONOI_MAX_SEGMENTS(siteCount);
    // A bound of 0 or less still gives 1, because emitSegment writes into a new block without
    // checking its capacity again.
    firstBlockCapacity = bound >= SEGMENT_BLOCK ? SEGMENT_BLOCK : bound > 1 ? int32_t(bound) : 1;
}

void OutputList::emitSegment(float x1, float y1, float x2, float y2) {
    OutputBlock *block = newestBlock;
    if (block == nullptr || block->count == block->capacity) {
        const int32_t capacity = block == nullptr ? firstBlockCapacity : SEGMENT_BLOCK;
        block = static_cast<OutputBlock *>(memory.allocate(
            sizeof(OutputBlock) + static_cast<std::size_t>(capacity) * 4 * sizeof(float)));
        if (block == nullptr) return;  // the failed allocation now ends the run
        // Linked only once allocated, so a failure leaves the earlier blocks and their segments
        // readable.
        block->previous = newestBlock;
        block->count = 0;
        block->capacity = capacity;
        newestBlock = block;
    }
    // With count 3 the segment fills values 12 to 15.
    float *values = blockValues(block) + 4 * block->count;
    values[0] = x1;
    values[1] = y1;
    values[2] = x2;
    values[3] = y2;
    ++block->count;
}

void OutputList::resetSegmentIterator() {
    // cursorIndex counts the segments still unread in cursorBlock, so segments emitted after this
    // call are missed until the next reset.
    cursorBlock = newestBlock;
    cursorIndex = cursorBlock != nullptr ? cursorBlock->count : 0;
}

bool OutputList::nextSegment(float &x1, float &y1, float &x2, float &y2) {
    // With 8193 segments in blocks of 8192 and 1, the second call finds index 0, steps back and
    // reads index 8191.
    while (cursorBlock != nullptr && cursorIndex == 0) {
        cursorBlock = cursorBlock->previous;
        if (cursorBlock != nullptr) cursorIndex = cursorBlock->count;
    }
    if (cursorBlock == nullptr) return false;
    --cursorIndex;
    const float *values = blockValues(cursorBlock) + 4 * cursorIndex;
    x1 = values[0];
    y1 = values[1];
    x2 = values[2];
    y2 = values[3];
    return true;
}

void OutputList::releaseSegments() {
    OutputBlock *block = newestBlock;
    while (block != nullptr) {
        // The link lies inside the block, so it is read before the release.
        OutputBlock *previous = block->previous;
        memory.release(block);
        block = previous;
    }
    newestBlock = nullptr;
    // The cursor may point into a released block; null makes nextSegment return false until a
    // reset.
    cursorBlock = nullptr;
    cursorIndex = 0;
}

}  // namespace vor
