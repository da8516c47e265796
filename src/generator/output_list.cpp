// The emitted segments, kept in blocks of up to SEGMENT_BLOCK segments (one
// allocation per block rather than per segment) and read back newest first.
#include <cstring>

#include "diagram_generator.h"

namespace vor {

namespace {

constexpr int32_t SEGMENT_BLOCK = 8192;

float *blockValues(OutputBlock *block) { return reinterpret_cast<float *>(block + 1); }

}  // namespace

void DiagramGenerator::emitSegment(float x1, float y1, float x2, float y2) {
    OutputBlock *block = outputBlock;
    if (block == nullptr || block->count == block->capacity) {
        // The first block is no larger than the run can fill: at most
        // 4n - 5 segments for n sites.
        int32_t capacity = SEGMENT_BLOCK;
        if (block == nullptr && siteCount < SEGMENT_BLOCK / 4 + 2)
            capacity = siteCount >= 2 ? 4 * siteCount - 5 : 1;
        block = static_cast<OutputBlock *>(memory.allocate(
            sizeof(OutputBlock) + static_cast<std::size_t>(capacity) * 4 * sizeof(float)));
        if (block == nullptr) return;  // the failed allocation now ends the run
        block->previous = outputBlock;
        block->count = 0;
        block->capacity = capacity;
        outputBlock = block;
    }
    float *values = blockValues(block) + 4 * block->count;
    values[0] = x1;
    values[1] = y1;
    values[2] = x2;
    values[3] = y2;
    ++block->count;
    ++segmentCount;
}

void DiagramGenerator::resetSegmentIterator() {
    cursorBlock = outputBlock;
    cursorIndex = cursorBlock != nullptr ? cursorBlock->count : 0;
}

bool DiagramGenerator::nextSegment(float &x1, float &y1, float &x2, float &y2) {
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

void DiagramGenerator::releaseSegments() {
    OutputBlock *block = outputBlock;
    while (block != nullptr) {
        OutputBlock *previous = block->previous;
        memory.release(block);
        block = previous;
    }
    outputBlock = nullptr;
    segmentCount = 0;
    releaseTopology();
}

}  // namespace vor
