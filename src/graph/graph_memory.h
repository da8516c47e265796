// Heap blocks of the graph functions, counted like the generator's own so
// that a test can make any one of a call's allocations fail.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vor {

struct GraphMemory {
    int32_t allocationCount = 0;   // allocations made so far in the call
    int32_t failingAllocation = 0;  // the number that fails; 0 for none
    bool failed = false;
};

void *graphAllocate(GraphMemory &memory, std::size_t byteCount);
void graphRelease(void *block);

// One array owned for the length of a call.
template <typename T>
struct GraphArray {
    T *data = nullptr;
    GraphArray() = default;
    GraphArray(const GraphArray &) = delete;
    GraphArray &operator=(const GraphArray &) = delete;
    ~GraphArray() { graphRelease(data); }
    bool allocate(GraphMemory &memory, std::size_t count) {
        graphRelease(data);
        data = nullptr;
        // A size that does not fit size_t (32-bit hosts) is out of memory.
        if (count > SIZE_MAX / sizeof(T)) {
            memory.failed = true;
            return false;
        }
        data = static_cast<T *>(graphAllocate(memory, count * sizeof(T)));
        return data != nullptr;
    }
};

}  // namespace vor
