// The nearest site to query points: a grid over the sites gives each query
// a start, and a walk over the Delaunay neighbours from there finds the
// nearest, comparing distances exactly.
#pragma once

#include <cstdint>

#include "graph_memory.h"
#include "neighbour_table.h"

namespace vor {

// A uniform grid over the bounding box of the sites a query may find,
// about one site per cell; each cell names a site inside it (the one
// nearest its centre) or, for an empty cell, one in a nearby cell. No cells
// (columns 0) when there is no such site.
struct SiteGrid {
    int32_t columns = 0;
    int32_t rows = 0;
    double originX = 0;  // the box's lower left corner
    double originY = 0;
    double columnsPerUnit = 0;  // 0 along an axis of no extent
    double rowsPerUnit = 0;
    GraphArray<int32_t> starts;  // columns * rows, row by row
};

// The grid over the sites i with firstCopy[i] == i and finite coordinates
// (firstCopy[i] is -1 for a site left out, else the index of its first
// copy). O(sites). False when memory runs out.
bool buildSiteGrid(const SiteArrays &sites, const int32_t *firstCopy, GraphMemory &memory,
                   SiteGrid &grid);

// The index of a nearest site to (qx, qy) among the grid's sites, or -1 for
// a query with a NaN coordinate or an empty grid. From the grid's start it
// moves to the nearest of the current site's neighbours while that one is
// strictly nearer (exactly), so when table holds the Delaunay neighbours
// the walk ends at a nearest site; between sites at the same distance it
// is any one of them. On any other table it still ends, at a site that no
// neighbour of it is nearer to; neighbour entries outside the sites and
// sites with a NaN or infinite coordinate are passed over.
//
// A query with an infinite coordinate finds the limit of the nearest site
// as the query goes to infinity along its line: with qx = +inf and qy
// finite, the site of largest x, of those the nearest to qy in y (likewise
// for -inf and for qy); with both infinite, the site farthest along the
// diagonal (sign qx, sign qy), of those the one nearest the origin.
int32_t nearestSite(const SiteGrid &grid, const SiteArrays &sites, const NeighbourTable &table,
                    double qx, double qy);

// nearestSite for count queries, into nearest[0 .. count - 1]. A query in
// the same grid cell as the one before it starts from that one's answer,
// so queries in order along a path or a raster walk few steps each.
void nearestSites(const SiteGrid &grid, const SiteArrays &sites, const NeighbourTable &table,
                  int32_t count, const double *qx, const double *qy, int32_t *nearest);

}  // namespace vor
