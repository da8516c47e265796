// Bisector completion and clipping: a bisector whose two ends are known, or
// that is still open when the sweep ends, becomes at most one segment inside
// the caller's box.
#include "clipping.h"

#include "diagram_generator.h"
#include "distance_rule.h"
#include "numerics.h"

namespace vor {

namespace {

// One axis of the box.
struct Span {
    float min;
    float max;
};

// A clipped piece in the clipper's own axes: u along the clip axis, v
// across it.
struct AxisPiece {
    float u1, v1, u2, v2;
};

// Moves an end of the line v = c - k*u that lies beyond vSpan onto the
// border it crossed (a NaN v onto the lower one).
void clampAcross(double c, double k, Span vSpan, float &u, float &v) {
    if (v > vSpan.max) {
        v = vSpan.max;
        u = toFloat((c - v) / k);
    }
    if (lessOrNan(v, vSpan.min)) {
        v = vSpan.min;
        u = toFloat((c - v) / k);
    }
}

// Clips the line v = c - k*u between its ends at u = *from and u = *to
// (null for an open end), first along u to uSpan, then across to vSpan.
// The bisector's two forms are this line with the axes named apart:
// x = c - b*y is (u, v, k) = (y, x, b) and y = c - a*x is (x, y, a), each
// span following its axis. Written out for each form, the steps are the
// same comparisons (> or lessOrNan, the same operand on the same side, so
// a NaN goes the same way) and the same expressions rounded once, with only
// the names swapped; one body called with the axes swapped gives each form
// its bits.
bool clipAlong(double c, double k, const float *from, const float *to, Span uSpan,
               Span vSpan, AxisPiece &p) {
    float u1 = uSpan.min;
    if (from != nullptr && *from > uSpan.min) u1 = *from;
    if (u1 > uSpan.max) u1 = uSpan.max;
    float v1 = toFloat(c - k * u1);
    float u2 = uSpan.max;
    if (to != nullptr && lessOrNan(*to, uSpan.max)) u2 = *to;
    if (lessOrNan(u2, uSpan.min)) u2 = uSpan.min;
    float v2 = toFloat(c - k * u2);
    if ((v1 > vSpan.max && v2 > vSpan.max) ||
        (lessOrNan(v1, vSpan.min) && lessOrNan(v2, vSpan.min)))
        return false;
    clampAcross(c, k, vSpan, u1, v1);
    clampAcross(c, k, vSpan, u2, v2);
    p = AxisPiece{u1, v1, u2, v2};
    return true;
}

}  // namespace

bool clipToBox(const Bisector &e, const ClipBox &box, float minDistance, Segment &segment) {
    const Site *r0 = e.region[0];
    const Site *r1 = e.region[1];
    if (closerThan(minDistance, r0->x, r0->y, r1->x, r1->y)) return false;

    const Site *e1 = e.endpoint[SIDE_LEFT];
    const Site *e2 = e.endpoint[SIDE_RIGHT];
    const bool aForm = equalOrNan(e.a, 1.0f);
    if (aForm && e.b >= 0.0f) {
        e1 = e.endpoint[SIDE_RIGHT];
        e2 = e.endpoint[SIDE_LEFT];
    }
    const Span xSpan{box.minX, box.maxX};
    const Span ySpan{box.minY, box.maxY};
    AxisPiece p;
    if (aForm) {
        // x = c - b*y: clip in y first, then in x.
        if (!clipAlong(e.c, e.b, e1 != nullptr ? &e1->y : nullptr,
                       e2 != nullptr ? &e2->y : nullptr, ySpan, xSpan, p))
            return false;
        segment = Segment{p.v1, p.u1, p.v2, p.u2};
    } else {
        // y = c - a*x: clip in x first, then in y.
        if (!clipAlong(e.c, e.a, e1 != nullptr ? &e1->x : nullptr,
                       e2 != nullptr ? &e2->x : nullptr, xSpan, ySpan, p))
            return false;
        segment = Segment{p.u1, p.v1, p.u2, p.v2};
    }
    return true;
}

void DiagramGenerator::setEndpoint(Bisector *e, int32_t side, Site *v) {
    e->endpoint[side] = v;
    records.addRef(v);
    if (e->endpoint[1 - side] == nullptr) return;
    clipBisector(e);
    records.completed(e);
}

void DiagramGenerator::clipBisector(const Bisector *e) {
    // A run that records only the topology keeps no segments.
    if (!settings.emitSegments) return;
    Segment s;
    if (!clipToBox(*e, clipBox, minSiteDistance, s)) return;
    output.emitSegment(s.x1, s.y1, s.x2, s.y2);
    if (settings.recordTopology) topology.recordSegmentSites(e);
}

}  // namespace vor
