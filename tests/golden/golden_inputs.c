/* The inputs of random cases: a splitmix64 stream turned into floats with
   integer arithmetic and exact conversions only, so that every platform
   makes the same sites from the same seed. */
#include "golden.h"

#include <string.h>

uint32_t golden_bits(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

float golden_float(uint32_t bits) {
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

/* A multiple of 1/1024 in [-1024, 1024): exact in a float, so the same on
   every platform. */
static float uniform_coordinate(uint64_t *state) {
    const int32_t steps = (int32_t)(splitmix64_next(state) % 2097152u) - 1048576;
    return (float)steps * 0.0009765625f;
}

static float wide_coordinate(uint64_t *state) {
    const uint64_t r = splitmix64_next(state);
    const uint32_t sign = (uint32_t)(r >> 63) << 31;
    const uint32_t exponent = 107u + (uint32_t)((r >> 23) % 41u);
    const uint32_t mantissa = (uint32_t)r & 0x7FFFFFu;
    return golden_float(sign | exponent << 23 | mantissa);
}

static float special_value(uint64_t *state) {
    static const uint32_t specials[] = {
        0x7FC00000u, /* NaN */
        0xFFC00000u, /* negative NaN */
        0x7F800000u, /* +infinity */
        0xFF800000u, /* -infinity */
        0x00000000u, /* +0 */
        0x80000000u, /* -0 */
        0x7F7FFFFFu, /* largest float */
        0x00000001u, /* smallest subnormal */
    };
    return golden_float(specials[splitmix64_next(state) % 8u]);
}

void golden_make_sites(uint64_t seed, int32_t kind, int32_t n, float *x, float *y) {
    uint64_t state = seed;
    const uint32_t gridSize = 2u + (uint32_t)(splitmix64_next(&state) % 10u);
    const float sharedX = uniform_coordinate(&state);
    const float sharedY = uniform_coordinate(&state);
    const float centreX = uniform_coordinate(&state);
    const float centreY = uniform_coordinate(&state);
    for (int32_t i = 0; i < n; ++i) {
        switch (kind) {
        case GOLDEN_GRID:
            x[i] = (float)(int32_t)(splitmix64_next(&state) % gridSize);
            y[i] = (float)(int32_t)(splitmix64_next(&state) % gridSize);
            break;
        case GOLDEN_WIDE:
            x[i] = wide_coordinate(&state);
            y[i] = wide_coordinate(&state);
            break;
        case GOLDEN_LINES: {
            const uint64_t choice = splitmix64_next(&state) % 3u;
            x[i] = choice == 0 ? sharedX : uniform_coordinate(&state);
            y[i] = choice == 1 ? sharedY : uniform_coordinate(&state);
            break;
        }
        case GOLDEN_CLUSTER: {
            /* Offsets of a few units in the 2^-20 place. */
            const int32_t dx = (int32_t)(splitmix64_next(&state) % 17u) - 8;
            const int32_t dy = (int32_t)(splitmix64_next(&state) % 17u) - 8;
            x[i] = centreX + (float)dx * 0x1p-20f;
            y[i] = centreY + (float)dy * 0x1p-20f;
            break;
        }
        case GOLDEN_SPECIAL:
            x[i] = splitmix64_next(&state) % 20u == 0 ? special_value(&state) : uniform_coordinate(&state);
            y[i] = splitmix64_next(&state) % 20u == 0 ? special_value(&state) : uniform_coordinate(&state);
            break;
        default:
            x[i] = uniform_coordinate(&state);
            y[i] = uniform_coordinate(&state);
            break;
        }
    }
}
