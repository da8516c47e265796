/* FNV-1a (64 bit) over values' little-endian bytes, from the lowest: the
   value, not the memory, is hashed, so every platform hashes alike. */
#ifndef VORONOI_GOLDEN_FNV_H
#define VORONOI_GOLDEN_FNV_H

#include <stdint.h>
#include <string.h>

#define GOLDEN_FNV_START UINT64_C(0xCBF29CE484222325)

static inline void golden_fnv_u32(uint64_t *h, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        *h ^= (v >> (8 * i)) & 0xFFu;
        *h *= UINT64_C(0x100000001B3);
    }
}

/* A double as its 64 bits, low word first. */
static inline void golden_fnv_double(uint64_t *h, double v) {
    uint64_t bits;
    memcpy(&bits, &v, sizeof bits);
    golden_fnv_u32(h, (uint32_t)bits);
    golden_fnv_u32(h, (uint32_t)(bits >> 32));
}

#endif
