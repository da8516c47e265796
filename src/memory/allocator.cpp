/*
 * Numbers each allocation before trying it, so a chosen one can be made to fail, and keeps any
 * failure in a flag that later successes leave set.
 */
#include "allocator.h"

#include <cstdlib>

namespace vor {

void *Allocator::allocate(std::size_t byteCount) {
    ++count;
    void *block = nullptr;
    // malloc(0) may return null, which would count as a failure, so an empty request takes one
    // byte.
    if (count != failing) block = std::malloc(byteCount == 0 ? 1 : byteCount);
    if (block == nullptr) hasFailed = true;
    return block;
}

void Allocator::release(void *block) { std::free(block); }

void *Allocator::allocateArray(std::size_t itemCount, std::size_t size) {
    if (size != 0 && itemCount > SIZE_MAX / size) {
        hasFailed = true;
        return nullptr;
    }
    return allocate(itemCount * size);
}

}  // namespace vor
