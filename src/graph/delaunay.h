// The Delaunay triangulation of the finite sites, decided exactly: every
// turn and every empty-circle test is exact on the input floats, so the
// result is a Delaunay triangulation of the sites themselves, whatever
// their arrangement (grids, circles, lines one ulp apart), the same on
// every platform.
#pragma once

#include <cstdint>

#include "allocator.h"

namespace vor {

struct Triangulation {
    int32_t triangleCount = 0;
    OwnedArray<int32_t> corners;    // three per triangle, counter-clockwise
    OwnedArray<int32_t> halfEdges;  // per corner k of triangle t (the edge from
                                    // corner k to corner k + 1): the opposite
                                    // half-edge, or -1 on the hull
    // Per input site: the input index of its first copy (itself unless it
    // repeats an earlier site), -1 for a site with a NaN or infinite
    // coordinate.
    OwnedArray<int32_t> firstCopy;
    // The hull's corners counter-clockwise from the lowest site (smallest y,
    // then smallest x), without sites inside its edges.
    int32_t hullCount = 0;
    OwnedArray<int32_t> hull;
    // Where there are no triangles (sites on one line): the distinct sites
    // in order along it, neighbours one after another.
    int32_t lineCount = 0;
    OwnedArray<int32_t> line;
};

// Incremental construction from a seed triangle, the sites taken along a
// Hilbert curve (ties by index) and each found by a walk from the last,
// made Delaunay by edge flips (delaunay.cpp). O(n log n) for the sort, and
// about linear after it for sites spread evenly. False when memory runs out
// or a count would pass 2^31 - 1 (tooLarge).
bool triangulate(int32_t count, const float *x, const float *y, Allocator &memory,
                 Triangulation &result, bool &tooLarge);

}  // namespace vor
