// Bisector completion and clipping: a bisector whose two ends are known, or
// that is still open when the sweep ends, becomes at most one segment inside
// the caller's box.
#include "diagram_generator.h"
#include "distance_rule.h"
#include "numerics.h"

namespace vor {

void DiagramGenerator::setEndpoint(Bisector *e, int32_t side, Site *v) {
    e->endpoint[side] = v;
    addRef(v);
    if (e->endpoint[1 - side] == nullptr) return;
    clipBisector(e);
    releaseRef(e->region[0]);
    releaseRef(e->region[1]);
    memory.poolGive(e, bisectorPool);
}

void DiagramGenerator::clipBisector(const Bisector *e) {
    // A run that records only the topology keeps no segments.
    if (!emitSegments) return;
    const Site *r0 = e->region[0];
    const Site *r1 = e->region[1];
    if (closerThan(minSiteDistance, r0->x, r0->y, r1->x, r1->y)) return;

    const Site *e1 = e->endpoint[SIDE_LEFT];
    const Site *e2 = e->endpoint[SIDE_RIGHT];
    const bool aForm = equalOrNan(e->a, 1.0f);
    if (aForm && e->b >= 0.0f) {
        e1 = e->endpoint[SIDE_RIGHT];
        e2 = e->endpoint[SIDE_LEFT];
    }

    const double a = e->a;
    const double b = e->b;
    const double c = e->c;
    float x1, y1, x2, y2;
    if (aForm) {
        // x = c - b*y: clip in y first, then in x.
        y1 = borderMinY;
        if (e1 != nullptr && e1->y > borderMinY) y1 = e1->y;
        if (y1 > borderMaxY) y1 = borderMaxY;
        x1 = toFloat(c - b * y1);
        y2 = borderMaxY;
        if (e2 != nullptr && lessOrNan(e2->y, borderMaxY)) y2 = e2->y;
        if (lessOrNan(y2, borderMinY)) y2 = borderMinY;
        x2 = toFloat(c - b * y2);
        if ((x1 > borderMaxX && x2 > borderMaxX) ||
            (lessOrNan(x1, borderMinX) && lessOrNan(x2, borderMinX)))
            return;
        if (x1 > borderMaxX) {
            x1 = borderMaxX;
            y1 = toFloat((c - x1) / b);
        }
        if (lessOrNan(x1, borderMinX)) {
            x1 = borderMinX;
            y1 = toFloat((c - x1) / b);
        }
        if (x2 > borderMaxX) {
            x2 = borderMaxX;
            y2 = toFloat((c - x2) / b);
        }
        if (lessOrNan(x2, borderMinX)) {
            x2 = borderMinX;
            y2 = toFloat((c - x2) / b);
        }
    } else {
        // y = c - a*x: clip in x first, then in y.
        x1 = borderMinX;
        if (e1 != nullptr && e1->x > borderMinX) x1 = e1->x;
        if (x1 > borderMaxX) x1 = borderMaxX;
        y1 = toFloat(c - a * x1);
        x2 = borderMaxX;
        if (e2 != nullptr && lessOrNan(e2->x, borderMaxX)) x2 = e2->x;
        if (lessOrNan(x2, borderMinX)) x2 = borderMinX;
        y2 = toFloat(c - a * x2);
        if ((y1 > borderMaxY && y2 > borderMaxY) ||
            (lessOrNan(y1, borderMinY) && lessOrNan(y2, borderMinY)))
            return;
        if (y1 > borderMaxY) {
            y1 = borderMaxY;
            x1 = toFloat((c - y1) / a);
        }
        if (lessOrNan(y1, borderMinY)) {
            y1 = borderMinY;
            x1 = toFloat((c - y1) / a);
        }
        if (y2 > borderMaxY) {
            y2 = borderMaxY;
            x2 = toFloat((c - y2) / a);
        }
        if (lessOrNan(y2, borderMinY)) {
            y2 = borderMinY;
            x2 = toFloat((c - y2) / a);
        }
    }
    emitSegment(x1, y1, x2, y2);
    if (recordTopology) recordSegmentSites(e);
}

}  // namespace vor
