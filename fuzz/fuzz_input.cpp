#include "fuzz_input.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cstring>
#include <limits>

#include "families.h"

namespace vor_fuzz {

namespace {

float fromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Index 0 is what an exhausted input decodes to, so it is a plain 0.
const float SPECIAL[] = {
    0.0f,
    -0.0f,
    1.0f,
    -1.0f,
    std::numeric_limits<float>::quiet_NaN(),
    -std::numeric_limits<float>::quiet_NaN(),
    fromBits(0x7f800001u),  // signalling NaN
    fromBits(0x7fa5a5a5u),  // NaN with a payload
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
    FLT_MAX,
    -FLT_MAX,
    FLT_MIN,
    -FLT_MIN,
    std::numeric_limits<float>::denorm_min(),
    -std::numeric_limits<float>::denorm_min(),
    fromBits(0x007fffffu),  // largest denormal
    FLT_EPSILON,
    1.0f + FLT_EPSILON,
    0.5f,
    1e-30f,
    1e30f,
    -1e30f,
    3.0e38f,
    1.8446744e19f,   // 2^64: past every integer type
    2147483648.0f,   // 2^31
    -2147483648.0f,
    16777216.0f,     // 2^24: the end of exact integers
    16777217.0f,
    1e-10f,
};
constexpr uint8_t SPECIAL_COUNT = sizeof SPECIAL / sizeof SPECIAL[0];

const float SCALE[] = {1e-38f, 1e-20f, 1e-5f, 1e5f, 1e20f, 1e36f};
constexpr uint8_t SCALE_COUNT = sizeof SCALE / sizeof SCALE[0];

// One coordinate, box end or distance.
float consumeValue(FuzzedDataProvider &in) {
    const uint8_t kind = in.ConsumeIntegral<uint8_t>();
    if (kind < 80) return SPECIAL[kind % SPECIAL_COUNT];
    if (kind < 200) {
        // Small grid values repeat often and make collinear and cocircular
        // sites; scaled, they reach the ends of the float range.
        const float grid = static_cast<float>(in.ConsumeIntegralInRange<int32_t>(-64, 64)) / 4.0f;
        if (kind < 170) return grid;
        return grid * SCALE[in.ConsumeIntegral<uint8_t>() % SCALE_COUNT];
    }
    return fromBits(in.ConsumeIntegral<uint32_t>());
}

int32_t consumeSiteCount(FuzzedDataProvider &in) {
    const uint8_t mode = in.ConsumeIntegral<uint8_t>();
    switch (mode % 8) {
    case 0:
        return in.ConsumeIntegralInRange<int32_t>(-3, 4);
    case 1: {
        // Far negative counts, down to the most negative.
        const int32_t n = in.ConsumeIntegral<int32_t>();
        return n < 0 ? n : -1 - n;
    }
    case 2:
    case 3:
        return in.ConsumeIntegralInRange<int32_t>(2, 24);
    default:
        return in.ConsumeIntegralInRange<int32_t>(0, MAX_SITES);
    }
}

void consumeSites(FuzzedDataProvider &in, FuzzCase &c) {
    const auto n = static_cast<std::size_t>(c.numSites);
    c.xs.resize(n);
    c.ys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t op = in.ConsumeIntegral<uint8_t>();
        if (i > 0) {
            const std::size_t prev = i - 1;
            switch (op % 10) {
            case 0: {  // a repeat of any earlier site
                const auto j = in.ConsumeIntegralInRange<std::size_t>(0, prev);
                c.xs[i] = c.xs[j];
                c.ys[i] = c.ys[j];
                continue;
            }
            case 1:  // on one vertical line
                c.xs[i] = c.xs[prev];
                c.ys[i] = consumeValue(in);
                continue;
            case 2:  // on one horizontal line
                c.xs[i] = consumeValue(in);
                c.ys[i] = c.ys[prev];
                continue;
            case 3: {  // on one diagonal
                const float d = consumeValue(in);
                c.xs[i] = c.xs[prev] + d;
                c.ys[i] = c.ys[prev] + d;
                continue;
            }
            default:
                break;
            }
        }
        c.xs[i] = consumeValue(in);
        c.ys[i] = consumeValue(in);
    }
}

}  // namespace

FuzzCase decodeCase(const uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    FuzzCase c;
    c.numSites = consumeSiteCount(in);

    c.borderX1 = consumeValue(in);
    c.borderX2 = consumeValue(in);
    c.borderY1 = consumeValue(in);
    c.borderY2 = consumeValue(in);
    switch (in.ConsumeIntegral<uint8_t>() % 6) {
    case 0:  // zero width
        c.borderX2 = c.borderX1;
        break;
    case 1:  // zero height
        c.borderY2 = c.borderY1;
        break;
    case 2:  // a point
        c.borderX2 = c.borderX1;
        c.borderY2 = c.borderY1;
        break;
    default:  // as decoded; either order of the ends
        break;
    }

    switch (in.ConsumeIntegral<uint8_t>() % 4) {
    case 0:
        c.minDistance = 0;
        break;
    case 1:
        c.minDistance = -consumeValue(in);
        break;
    default:
        c.minDistance = consumeValue(in);
        break;
    }

    if (c.numSites > 0) consumeSites(in, c);
    c.failingAllocation = in.ConsumeIntegralInRange<int32_t>(0, MAX_FAILING_ALLOCATION);

    // A quarter of the inputs that reach this far become a structured
    // family instead (shared x, crowded strips, cocircular sites, ...), with
    // a few of its sites replaced by decoded values.
    const uint8_t structured = in.ConsumeIntegral<uint8_t>();
    if (structured >= 192) {
        constexpr std::size_t FAMILIES = sizeof bench::ALL_FAMILIES / sizeof bench::ALL_FAMILIES[0];
        static_assert(FAMILIES <= 64, "the 64 values of `structured` must reach every family");
        const bench::Family family = bench::ALL_FAMILIES[structured % FAMILIES];
        const auto n = in.ConsumeIntegralInRange<int32_t>(2, MAX_SITES);
        const bench::SiteSet s =
            bench::makeFamily(family, static_cast<std::size_t>(n), in.ConsumeIntegral<uint16_t>());
        c.numSites = n;
        c.xs = s.x;
        c.ys = s.y;
        if (in.ConsumeBool()) {
            c.borderX1 = s.box.x1;
            c.borderX2 = s.box.x2;
            c.borderY1 = s.box.y1;
            c.borderY2 = s.box.y2;
        }
        for (int k = in.ConsumeIntegralInRange<int>(0, 3); k > 0; --k) {
            const auto i = in.ConsumeIntegralInRange<std::size_t>(0, c.xs.size() - 1);
            if (in.ConsumeBool())
                c.xs[i] = consumeValue(in);
            else
                c.ys[i] = consumeValue(in);
        }
    }
    return c;
}

}  // namespace vor_fuzz
