// The cell of one site: the clip box intersected with the half-planes of
// the site's neighbours, as a convex polygon in double precision. Each
// half-plane's line is computed from its two sites alone, in coordinates
// centred on the box, so the two cells on either side of it see the same
// line, to the bit.
#pragma once

#include <cstdint>

#include "allocator.h"
#include "neighbour_table.h"

namespace vor {

struct CellBox {
    double minX;
    double maxX;
    double minY;
    double maxY;
    double centreX;
    double centreY;
};

// The box of the border arguments, in either order. False when the box is
// not finite or has no area: then every cell is empty.
bool makeCellBox(float x1, float x2, float y1, float y2, CellBox &box);

// Working arrays for cells of up to maxDegree neighbours, allocated once
// per call.
struct CellWork {
    OwnedArray<double> lineX;  // half-plane normals
    OwnedArray<double> lineY;
    OwnedArray<double> lineH;  // offsets from the site
    OwnedArray<double> lineC;  // offsets from the box's centre
    OwnedArray<double> dualX;  // the half-planes as dual points
    OwnedArray<double> dualY;
    OwnedArray<int32_t> order;  // dual points sorted, then the hull
    OwnedArray<int32_t> hull;
    OwnedArray<double> polygonX[2];  // the polygon between clipping steps
    OwnedArray<double> polygonY[2];
    OwnedArray<int32_t> polygonLine[2];  // the line of each vertex's next edge
    int32_t lineCapacity = 0;
    int32_t polygonCapacity = 0;
};

bool allocateCellWork(int32_t maxDegree, Allocator &memory, CellWork &work);

// The largest number of vertices buildCell writes for a site with this
// many neighbours.
inline int64_t cellVertexBound(int32_t degree) { return int64_t(degree) + 4; }

// Writes the counter-clockwise vertices of site's cell to outX/outY (room
// for cellVertexBound of its degree; both null to count only) and returns
// their count; 0 for an empty cell (the site not finite, or a cell without
// area inside the box).
// The caller leaves out the cells of later copies of repeated sites.
int32_t buildCell(int32_t site, const SiteArrays &sites, const NeighbourTable &table,
                  const CellBox &box, CellWork &work, double *outX, double *outY);

}  // namespace vor
