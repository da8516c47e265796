/*
 * Works out a margin for each axis in double, then rounds the grown bounds to float without
 * letting the rounding pull them back onto a site.
 */
#include "default_box.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vcli {

namespace {

// lo - margin rounded to a float, stepped down when rounding swallowed
// the margin; never past the largest finite float.
float grownBelow(float lo, double margin) {
    // Clamped before the cast, since converting a double beyond float's range is undefined.
    const double wanted = std::max(static_cast<double>(lo) - margin, -static_cast<double>(FLT_MAX));
    float result = static_cast<float>(wanted);
    // Near 1e8 floats are 8 apart: a margin of 0.8 rounds away, and the step gives 99999992.
    if (result >= lo && lo > -FLT_MAX) result = std::nextafter(lo, -FLT_MAX);
    return result;
}

float grownAbove(float hi, double margin) {
    const double wanted = std::min(static_cast<double>(hi) + margin, static_cast<double>(FLT_MAX));
    float result = static_cast<float>(wanted);
    if (result <= hi && hi < FLT_MAX) result = std::nextafter(hi, FLT_MAX);
    return result;
}

}  // namespace

Box defaultBox(const Sites &sites) {
    // Without sites there is no minimum to dereference below.
    if (sites.x.empty()) return Box{-1, 1, -1, 1};
    const auto [minX, maxX] = std::minmax_element(sites.x.begin(), sites.x.end());
    const auto [minY, maxY] = std::minmax_element(sites.y.begin(), sites.y.end());
    const double width = static_cast<double>(*maxX) - *minX;
    const double height = static_cast<double>(*maxY) - *minY;
    double marginX = 0.1 * width;
    double marginY = 0.1 * height;
    if (width == 0 && height == 0) {
        const double magnitude = std::max({std::fabs(*minX), std::fabs(*maxX), std::fabs(*minY),
                                           std::fabs(*maxY)});
        // One site at (50,-20) gets a margin of 5.
        marginX = marginY = std::max(1.0, 0.1 * magnitude);
    } else if (width == 0) {
        // Sites (0,0) and (0,10) give x from -1 to 1 and y from -1 to 11.
        marginX = marginY;
    } else if (height == 0) {
        marginY = marginX;
    }
    return Box{grownBelow(*minX, marginX), grownAbove(*maxX, marginX), grownBelow(*minY, marginY),
               grownAbove(*maxY, marginY)};
}

}  // namespace vcli
