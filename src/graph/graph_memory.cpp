/*
 * Numbers each heap request before trying it, so that a chosen one fails just as exhausted memory
 * would.
 */
#include "graph_memory.h"

#include <cstdlib>

namespace vor {

void *graphAllocate(GraphMemory &memory, std::size_t byteCount) {
    ++memory.allocationCount;
    void *block = nullptr;
    // An empty request takes one byte, since malloc(0) may return null and would pass for a
    // failure.
    if (memory.allocationCount != memory.failingAllocation)
        block = std::malloc(byteCount == 0 ? 1 : byteCount);
    if (block == nullptr) memory.failed = true;
    return block;
}

void graphRelease(void *block) { std::free(block); }

}  // namespace vor
