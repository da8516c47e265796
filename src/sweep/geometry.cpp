// The bisector's line, the candidate-vertex test, the right-of test and
// the distance of two sites.
#include "geometry.h"

#include <cmath>

#include "numerics.h"
#include "predicates.h"

namespace vor {

namespace {
constexpr double PARALLEL_WINDOW = 1.0e-10;
}

BisectorLine bisectorOf(const Site &s1, const Site &s2) {
    const float dx = s2.x - s1.x;
    const float dy = s2.y - s1.y;
    const float adx = dx > 0 ? dx : -dx;
    const float ady = dy > 0 ? dy : -dy;
    // c is stored, then divided: rounded once before and once after.
    BisectorLine line;
    // This is the midpoint dotted with (dx, dy). Sites (0,0) and (4,2) give 10, then a = 1, b =
    // 0.5, c = 2.5.
    line.c = toFloat(double(dx) * s1.x + double(dy) * s1.y +
                     (double(dx) * dx + double(dy) * dy) * 0.5);
    // Dividing by the larger difference keeps the other coefficient within -1 and 1 when both are
    // finite; a tie takes the else branch.
    if (adx > ady) {
        line.a = 1.0f;
        line.b = dy / dx;
        line.c = line.c / dx;
    } else {
        line.b = 1.0f;
        line.a = dx / dy;
        line.c = line.c / dy;
    }
    return line;
}

bool circleVertex(const HalfEdge *he1, const HalfEdge *he2, float &x, float &y) {
    const Bisector *e1 = he1->bisector;
    const Bisector *e2 = he2->bisector;
    if (e1 == nullptr || e2 == nullptr) return false;
    if (e1->region[1] == e2->region[1]) return false;

    const float det = toFloat(double(e1->a) * e2->b - double(e1->b) * e2->a);
    // A NaN det fails the first comparison, so it is not taken for parallel and goes on into vx
    // and vy.
    if (det > -PARALLEL_WINDOW && lessOrNan(det, PARALLEL_WINDOW)) return false;

    const float vx = toFloat((double(e1->c) * e2->b - double(e2->c) * e1->b) / det);
    const float vy = toFloat((double(e2->c) * e1->a - double(e1->c) * e2->a) / det);

    // The boundary whose upper site comes first in sweep order decides.
    const Site *u1 = e1->region[1];
    const Site *u2 = e2->region[1];
    const HalfEdge *he = he2;
    const Bisector *e = e2;
    if (lessOrNan(u1->y, u2->y) || (equalOrNan(u1->y, u2->y) && lessOrNan(u1->x, u2->x))) {
        he = he1;
        e = e1;
    }
    // Equal x counts as right: a vertex at the upper site's x is refused for a left half-edge and
    // kept for a right one.
    const bool rightOfUpper = vx >= e->region[1]->x;
    if ((rightOfUpper && he->side == SIDE_LEFT) || (!rightOfUpper && he->side == SIDE_RIGHT))
        return false;
    x = vx;
    y = vy;
    return true;
}

bool isRightOf(const HalfEdge *he, const Site *p) {
    const Bisector *e = he->bisector;
    const Site *u = e->region[1];
    const bool right = p->x > u->x;
    if (right && he->side == SIDE_LEFT) return true;
    if (!right && he->side == SIDE_RIGHT) return false;

    bool above;
    if (equalOrNan(e->a, 1.0f)) {
        const float qy = p->y - u->y;
        const float qx = p->x - u->x;
        bool decided = false;
        // Each quick test can settle one answer only, this one true and the next one false;
        // otherwise the quadratic below decides.
        if ((!right && lessOrNan(e->b, 0.0f)) || (right && e->b >= 0.0f)) {
            above = lessEqualOrNan(double(qx) * e->b, qy);
            decided = above;
        } else {
            above = double(p->y) * e->b + p->x > e->c;
            if (lessOrNan(e->b, 0.0f)) above = !above;
            if (!above) decided = true;
        }
        if (!decided) {
            const float w = u->x - e->region[0]->x;
            // The else branch's distance test with m eliminated and both sides multiplied by b, so
            // a zero b is never a divisor and a negative b reverses the result.
            above = double(w) * qy * (2.0 * qx / w + 1.0 + double(e->b) * e->b) >
                    double(e->b) * (double(qx) * qx - double(qy) * qy);
            if (lessOrNan(e->b, 0.0f)) above = !above;
        }
    } else {
        // m is the bisector's height at p.x; that point's squared distance to u is compared with
        // its squared drop from p.y. For sites (0,0) and (0,2) and p (-3,8), m = 1 and 10 < 49, so
        // above holds.
        const float m = toFloat(double(e->c) - double(e->a) * p->x);
        const float g1 = p->y - m;
        const float g2 = p->x - u->x;
        const float g3 = m - u->y;
        above = lessOrNan(double(g2) * g2 + double(g3) * g3, double(g1) * g1);
    }
    // Above puts p within the upper site's arc: right of its left breakpoint, left of its right
    // one.
    return he->side == SIDE_LEFT ? above : !above;
}

float siteDistance(const Site *s1, const Site *s2) {
    const float dx = s1->x - s2->x;
    const float dy = s1->y - s2->y;
    return toFloat(std::sqrt(double(dx) * dx + double(dy) * dy));
}

}  // namespace vor
