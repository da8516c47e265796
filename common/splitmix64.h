/*
 * splitmix64: the number generator behind every generated input (golden cases,
 * benchmarks, voronoi-cli --random). Integer arithmetic only, so a seed
 * gives the same stream on every platform. Plain C, also included from C++.
 */
#ifndef VORONOI_COMMON_SPLITMIX64_H
#define VORONOI_COMMON_SPLITMIX64_H

#include <stdint.h>

/* Advances *state and returns the next 64 random bits. */
static inline uint64_t splitmix64_next(uint64_t *state) {
    uint64_t z = (*state += UINT64_C(0x9E3779B97F4A7C15));
    z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
    z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
    return z ^ (z >> 31);
}

#endif /* VORONOI_COMMON_SPLITMIX64_H */
