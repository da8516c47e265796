// The sweep's constructions, as functions of their records alone: the line
// of two sites' bisector, and where two half-edges' bisectors meet.
#pragma once

#include "records.h"

namespace vor {

// The bisector's line a*x + b*y = c, scaled so that a == 1 or b == 1.
struct BisectorLine {
    float a;
    float b;
    float c;
};

// The bisector of s1 and s2 (s2 the upper site). Coincident sites give a
// NaN line, which the sweep carries like any other.
BisectorLine bisectorOf(const Site &s1, const Site &s2);

// Whether the bisectors of half-edges he1 and he2 (in that order on the
// beach line) meet at a vertex, and where: x and y are written only when
// they do. They do not when either is a sentinel, when the bisectors share
// their upper site, when the lines are parallel within the window of the
// float determinant, or when the point lies on the side of the deciding
// half-edge's upper site that the half-edge does not trace (right of it
// for a left half-edge, left of it for a right one); the deciding
// half-edge is the one whose upper site comes first in sweep order.
bool circleVertex(const HalfEdge *he1, const HalfEdge *he2, float &x, float &y);

// The distance of two sites, computed in double and rounded once.
float siteDistance(const Site *s1, const Site *s2);

}  // namespace vor
