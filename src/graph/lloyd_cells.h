// Each cell's area and centroid inside the box straight from the Delaunay
// triangulation, for relaxation, which needs no shared vertices: a site's
// cell is the ring of its triangles' circumcentres (clipped where it leaves
// the box); a hull site's unbounded cell is the box cut by its neighbours'
// half-planes.
#pragma once

#include <cstdint>

#include "cell_builder.h"
#include "delaunay.h"
#include "allocator.h"

namespace vor {

// For each of the count input sites: its cell's area and centroid (area 0
// and a NaN centroid for an empty cell: a later copy, a site left out, a
// cell that misses the box). False when memory runs out.
bool lloydCells(const Triangulation &t, int32_t count, const float *x, const float *y,
                const CellBox &box, Allocator &memory, double *centroidX, double *centroidY,
                double *area);

}  // namespace vor
