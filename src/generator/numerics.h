// The library's comparison, rounding and table-index rules in one place, so
// that every formula elsewhere reads like the algorithm.
//
// Comparison rule: when either operand is a NaN, <, <= and == hold while >
// and >= fail. C++ lets all five fail, so the first three get named helpers;
// > and >= are the language's own and are used as they are.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vor {

template <typename A, typename B>
inline bool lessOrNan(A a, B b) { return !(a >= b); }

template <typename A, typename B>
inline bool lessEqualOrNan(A a, B b) { return !(a > b); }

template <typename A, typename B>
inline bool equalOrNan(A a, B b) { return !(a < b) && !(a > b); }

// A formula is evaluated in double and rounded once, where it is stored.
inline float toFloat(double value) { return static_cast<float>(value); }

// Unsigned key in the order of a float's value, -0 and +0 sharing one key,
// for NaN-free values: a < b exactly when orderKey(a) < orderKey(b).
inline uint32_t orderKey(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (bits == 0x80000000u) bits = 0;
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

// Slot of a scaled coordinate in a table of `size` entries: truncate toward
// zero, clamp to the table, NaN to slot 0. The clamp happens in double, so no
// out-of-range float-to-integer conversion is ever made.
inline int32_t tableIndex(double value, int32_t size) {
    if (std::isnan(value) || value < 1.0) return 0;
    if (value >= static_cast<double>(size)) return size - 1;
    return static_cast<int32_t>(value);
}

}  // namespace vor
