// Allocator: every heap block of one call, numbered, with one sticky failure.
//
// Both libraries allocate through it: the sweep's pools and arrays (through
// RunMemory) and the graph code's arrays. Allocations are numbered from 1 in
// the allocator's life, so that a test can make any one of a call's
// allocations fail; a failure (an allocation's own, or a size past what the
// platform can address) is remembered, every later step sees it, and the
// call gives up on it. Blocks are released with release(), which needs no
// allocator: an array may outlive the call's bookkeeping.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vor {

class Allocator {
public:
    Allocator() = default;
    // Allocation number k fails (0 fails none).
    explicit Allocator(int32_t failingAllocation) : failing(failingAllocation) {}
    Allocator(const Allocator &) = delete;
    Allocator &operator=(const Allocator &) = delete;

    // Numbering starts again at 1 and the failure is forgotten.
    void restart() {
        count = 0;
        hasFailed = false;
    }
    void failAllocationNumber(int32_t k) { failing = k; }

    // Null, and the failure set, when the block cannot be had.
    void *allocate(std::size_t byteCount);
    static void release(void *block);
    // count items of size bytes each: a product past size_t (32-bit hosts)
    // fails like an allocation.
    void *allocateArray(std::size_t itemCount, std::size_t size);
    void markFailed() { hasFailed = true; }

    bool failed() const { return hasFailed; }
    int32_t allocationsMade() const { return count; }

private:
    int32_t count = 0;
    int32_t failing = 0;
    bool hasFailed = false;
};

// One array owned for the length of a call.
template <typename T>
struct OwnedArray {
    T *data = nullptr;
    OwnedArray() = default;
    OwnedArray(const OwnedArray &) = delete;
    OwnedArray &operator=(const OwnedArray &) = delete;
    ~OwnedArray() { Allocator::release(data); }
    bool allocate(Allocator &memory, std::size_t count) {
        Allocator::release(data);
        data = static_cast<T *>(memory.allocateArray(count, sizeof(T)));
        return data != nullptr;
    }
};

}  // namespace vor
