// The exact order: |q - a|^2 - |q - b|^2 expanded into eight products of
// two doubles, each added exactly into a fixed-point integer wide enough for
// any product of finite doubles, so that no overflow, underflow or rounding
// can occur at any scale of the coordinates. Only near-ties come here.
#include "distance_order.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vor {

namespace {

// A finite double as mantissa * 2^exponent, mantissa < 2^53.
struct Unpacked {
    uint64_t mantissa;
    int exponent;
    bool negative;
};

Unpacked unpack(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int field = int((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    if (field == 0) return {fraction, -1074, (bits >> 63) != 0};
    return {fraction | (uint64_t(1) << 52), field - 1075, (bits >> 63) != 0};
}

// Products of two doubles are multiples of 2^-2148 below 2^2048, doubled
// below 2^2049, and a sum of eight of them is below 2^2052. Bit k of a sum
// is bit k + OFFSET here.
constexpr int OFFSET = 2148;
constexpr int LIMBS = 133;  // 4256 bits

struct WideSum {
    uint32_t positive[LIMBS];
    uint32_t negative[LIMBS];
};

void addAt(uint32_t *limbs, int position, const uint32_t product[4]) {
    const int first = position / 32, shift = position % 32;
    uint64_t carry = 0;
    for (int i = 0; i < 5; ++i) {
        uint64_t piece = 0;
        if (i < 4) piece = uint64_t(product[i]) << shift;
        if (i > 0 && shift > 0) piece |= uint64_t(product[i - 1]) >> (32 - shift);
        piece &= 0xffffffffu;
        const uint64_t sum = uint64_t(limbs[first + i]) + piece + carry;
        limbs[first + i] = uint32_t(sum);
        carry = sum >> 32;
    }
    for (int i = first + 5; carry != 0 && i < LIMBS; ++i) {
        const uint64_t sum = uint64_t(limbs[i]) + carry;
        limbs[i] = uint32_t(sum);
        carry = sum >> 32;
    }
}

// Adds sign * a * b * 2^doubling exactly.
void addProduct(WideSum &sum, double a, double b, bool subtract, int doubling) {
    if (a == 0 || b == 0) return;
    const Unpacked ua = unpack(a), ub = unpack(b);
    const uint64_t aLow = ua.mantissa & 0xffffffffu, aHigh = ua.mantissa >> 32;
    const uint64_t bLow = ub.mantissa & 0xffffffffu, bHigh = ub.mantissa >> 32;
    const uint64_t p0 = aLow * bLow, p1 = aLow * bHigh, p2 = aHigh * bLow, p3 = aHigh * bHigh;
    uint32_t product[4];
    product[0] = uint32_t(p0);
    const uint64_t t1 = (p0 >> 32) + (p1 & 0xffffffffu) + (p2 & 0xffffffffu);
    product[1] = uint32_t(t1);
    const uint64_t t2 = (t1 >> 32) + (p1 >> 32) + (p2 >> 32) + (p3 & 0xffffffffu);
    product[2] = uint32_t(t2);
    product[3] = uint32_t((t2 >> 32) + (p3 >> 32));
    const bool negative = (ua.negative != ub.negative) != subtract;
    addAt(negative ? sum.negative : sum.positive, ua.exponent + ub.exponent + doubling + OFFSET,
          product);
}

int signOf(const WideSum &sum) {
    for (int i = LIMBS - 1; i >= 0; --i)
        if (sum.positive[i] != sum.negative[i]) return sum.positive[i] > sum.negative[i] ? 1 : -1;
    return 0;
}

}  // namespace

int compareDistances(double qx, double qy, double ax, double ay, double bx, double by) {
    // |q - a|^2 - |q - b|^2 = ax^2 + ay^2 - bx^2 - by^2 - 2 q.(a - b).
    WideSum sum;
    std::memset(&sum, 0, sizeof sum);
    addProduct(sum, ax, ax, false, 0);
    addProduct(sum, ay, ay, false, 0);
    addProduct(sum, bx, bx, true, 0);
    addProduct(sum, by, by, true, 0);
    addProduct(sum, qx, ax, true, 1);
    addProduct(sum, qy, ay, true, 1);
    addProduct(sum, qx, bx, false, 1);
    addProduct(sum, qy, by, false, 1);
    return signOf(sum);
}

int compareAlong(double qx, double qy, double ax, double ay, double bx, double by) {
    const double sx = std::isinf(qx) ? (qx > 0 ? 1.0 : -1.0) : 0.0;
    const double sy = std::isinf(qy) ? (qy > 0 ? 1.0 : -1.0) : 0.0;
    if (sy == 0) return ax == bx ? 0 : sx * ax > sx * bx ? -1 : 1;
    if (sx == 0) return ay == by ? 0 : sy * ay > sy * by ? -1 : 1;
    // Exactly, since sx * ax + sy * ay need not fit a double.
    WideSum sum;
    std::memset(&sum, 0, sizeof sum);
    addProduct(sum, sx, ax, false, 0);
    addProduct(sum, sy, ay, false, 0);
    addProduct(sum, sx, bx, true, 0);
    addProduct(sum, sy, by, true, 0);
    return -signOf(sum);
}

int compareTowardsInfinity(double qx, double qy, double ax, double ay, double bx, double by) {
    const int along = compareAlong(qx, qy, ax, ay, bx, by);
    if (along != 0) return along;
    // Level along an axis: the nearer along the other; level along the
    // diagonal: the nearer the origin.
    if (!std::isinf(qx)) return compareDistances(qx, 0, ax, ay, bx, by);
    if (!std::isinf(qy)) return compareDistances(0, qy, ax, ay, bx, by);
    return compareDistances(0, 0, ax, ay, bx, by);
}

}  // namespace vor
