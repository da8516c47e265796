// One Voronoi edge cut to the box: its line from its two sites, its ends
// (a vertex, or none for a ray's or a line's open end), and the part of it
// inside the box.
#pragma once

#include <cstdint>

#include "cell_builder.h"

namespace vor {

// The bisector of sites p and q as n.(x - centre) = c, n = q - p, in
// coordinates centred on the box: the same bits for either order of the
// two sites, and for the cells' own half-planes.
struct EdgeLine {
    double nx;
    double ny;
    double c;
};

EdgeLine bisectorLine(double px, double py, double qx, double qy, const CellBox &box);

// An end of an edge: a vertex at (x, y), or open (the edge goes on to
// infinity) when not finite.
struct EdgeEnd {
    double x;
    double y;
};

enum class EndKind : uint8_t { Vertex, Crossing, Corner };

struct ClippedEnd {
    EndKind kind;
    int8_t corner;  // 0 .. 3: (minX, minY), (maxX, minY), (maxX, maxY), (minX, maxY)
    double x;
    double y;
};

// The box's corner k, counter-clockwise from (minX, minY).
inline EdgeEnd boxCorner(const CellBox &box, int32_t k) {
    return {k == 1 || k == 2 ? box.maxX : box.minX, k >= 2 ? box.maxY : box.minY};
}

// Clips the edge of sites p and q from `from` (its end at -dir, dir =
// (-ny, nx) of their line) to `to` (at +dir). An end inside the closed box
// stays the vertex itself; where the edge leaves the box the end is the
// crossing, from the line's equation, exactly on the side it crosses and
// within its range, or the corner when it lands there. False when nothing of the edge but at most
// one point lies in the box, or when the part lies along a side of the box
// (the cell beyond that side then has no area in the box).
bool clipEdge(EdgeEnd p, EdgeEnd q, const CellBox &box, EdgeEnd from, EdgeEnd to,
              ClippedEnd &fromOut, ClippedEnd &toOut);

}  // namespace vor
