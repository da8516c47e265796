// Area and centroid of one counter-clockwise polygon. It is cut into the
// fan of triangles from its first vertex, with coordinates taken relative
// to that vertex: the cross products are then of the polygon's own size,
// not of its distance from the origin, and in a convex polygon they are
// all of one sign, so the sums do not cancel.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vor {

struct PolygonMeasure {
    double x;
    double y;
    double area;
};

// The polygon of corners point(0) .. point(size - 1) (each with .x, .y).
// place.x(first, offset) and place.y turn the first corner's coordinate
// and an offset from it into the result's (adding the origin of the
// corners' coordinates, say). No corners: area 0 and a NaN centroid; corners
// without area (fewer than three, or on one line): area 0 and their mean.
// The centroid is kept in the corners' box: a sliver's rounded cross
// products may differ in sign, and their quotient then lands anywhere.
template <typename Point, typename Place>
PolygonMeasure measurePolygon(int32_t size, Point point, Place place) {
    if (size == 0) return {NAN, NAN, 0};
    const double x0 = point(0).x, y0 = point(0).y;
    double twiceArea = 0, sumX = 0, sumY = 0;  // sums of 2A and 6A times the centroid
    for (int32_t k = 1; k + 1 < size; ++k) {
        const double ax = point(k).x - x0, ay = point(k).y - y0;
        const double bx = point(k + 1).x - x0, by = point(k + 1).y - y0;
        const double cross = ax * by - ay * bx;
        twiceArea += cross;
        sumX += cross * (ax + bx);
        sumY += cross * (ay + by);
    }
    double lowX = 0, highX = 0, lowY = 0, highY = 0, meanX = 0, meanY = 0;
    for (int32_t k = 0; k < size; ++k) {
        const double x = point(k).x - x0, y = point(k).y - y0;
        lowX = std::min(lowX, x);
        highX = std::max(highX, x);
        lowY = std::min(lowY, y);
        highY = std::max(highY, y);
        meanX += x;
        meanY += y;
    }
    if (twiceArea == 0) return {place.x(x0, meanX / size), place.y(y0, meanY / size), 0};
    const double cx = std::clamp(sumX / (3 * twiceArea), lowX, highX);
    const double cy = std::clamp(sumY / (3 * twiceArea), lowY, highY);
    return {place.x(x0, cx), place.y(y0, cy), twiceArea / 2};
}

}  // namespace vor
