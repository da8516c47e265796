// An array that doubles its room as items come, each block through
// Allocator: for outputs whose size is known only once they are made.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "allocator.h"

namespace vor {

template <typename T>
struct GrowingArray {
    OwnedArray<T> items;
    int64_t count = 0;
    int64_t capacity = 0;

    // Room for extra more items; false when memory runs out.
    bool reserveMore(Allocator &memory, int64_t extra) {
        if (count + extra <= capacity) return true;
        const int64_t grown = std::max<int64_t>({256, 2 * capacity, count + extra});
        OwnedArray<T> larger;
        if (!larger.allocate(memory, size_t(grown))) return false;
        std::copy(items.data, items.data + count, larger.data);
        std::swap(items.data, larger.data);
        capacity = grown;
        return true;
    }

    bool push(Allocator &memory, T value) {
        if (!reserveMore(memory, 1)) return false;
        items.data[count++] = value;
        return true;
    }
};

}  // namespace vor
