#include "circumcentre.h"

#include "exact_predicates.h"

namespace vor {

PlanePoint circumcentre(double ax, double ay, double bx, double by, double cx, double cy) {
    const double ux = bx - ax, uy = by - ay, vx = cx - ax, vy = cy - ay;
    const double twiceArea = orientFloatsValue(ax, ay, bx, by, cx, cy);
    const double u2 = ux * ux + uy * uy, v2 = vx * vx + vy * vy;
    const double scale = 0.5 / twiceArea;
    return {ax + (vy * u2 - uy * v2) * scale, ay + (ux * v2 - vx * u2) * scale};
}

}  // namespace vor
