#include "circumcentre.h"

#include "exact_predicates.h"

namespace vor {

namespace {

PlanePoint fromCorner(double ax, double ay, double bx, double by, double cx, double cy) {
    const double ux = bx - ax, uy = by - ay, vx = cx - ax, vy = cy - ay;
    const double twiceArea = orientFloatsValue(ax, ay, bx, by, cx, cy);
    const double u2 = ux * ux + uy * uy, v2 = vx * vx + vy * vy;
    const double scale = 0.5 / twiceArea;
    return {ax + (vy * u2 - uy * v2) * scale, ay + (ux * v2 - vx * u2) * scale};
}

double squaredLength(double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    return dx * dx + dy * dy;
}

}  // namespace

// Relative to the corner opposite the longest side: its two sides are the
// short ones, so that two sites close together far from the third (whose
// differences from it would lose their own difference to rounding) are
// each other's reference, and the rounding is of the circle's size.
PlanePoint circumcentre(double ax, double ay, double bx, double by, double cx, double cy) {
    const double ab = squaredLength(ax, ay, bx, by);
    const double bc = squaredLength(bx, by, cx, cy);
    const double ca = squaredLength(cx, cy, ax, ay);
    if (bc >= ab && bc >= ca) return fromCorner(ax, ay, bx, by, cx, cy);
    if (ca >= ab) return fromCorner(bx, by, cx, cy, ax, ay);
    return fromCorner(cx, cy, ax, ay, bx, by);
}

}  // namespace vor
