#include "number_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace vcli {

namespace {

template <typename T>
std::string shortest(T v) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string formatFloat(float v) { return shortest(v); }

std::string formatDouble(double v) { return shortest(v); }

std::string formatCoordinate(double v) {
    // The range check first: converting a larger double to float is undefined.
    const bool isFloat = std::isfinite(v) && std::fabs(v) <= FLT_MAX &&
                         static_cast<double>(static_cast<float>(v)) == v;
    return isFloat ? formatFloat(static_cast<float>(v)) : formatDouble(v);
}

}  // namespace vcli
