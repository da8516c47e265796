// Each site's cell as a counter-clockwise ring of vertex indices: its
// Voronoi edges in angular order around it, joined where they share a
// vertex, and along the box's boundary, with the box's corners between,
// where both ends lie on it.
#pragma once

#include <cstdint>

#include "cell_builder.h"
#include "allocator.h"
#include "site_ranks.h"

namespace vor {

// A vertex reference of the graph under construction: an index, or a box
// corner not yet given one.
inline int32_t cornerReference(int32_t corner) { return -2 - corner; }
inline bool isCornerReference(int32_t v) { return v <= -2; }
inline int32_t cornerOfReference(int32_t v) { return -2 - v; }

// Sites are ranks (site_ranks.h); the rings come out by input site.
struct RingInput {
    const RankedSites *sites;
    const CellBox *box;
    const double *vertexX;  // coordinates of the indexed vertices
    const double *vertexY;
    int32_t edgeCount;
    const int32_t *edgeVertices;  // two per edge: site1 lies left of first -> second
    const int32_t *edgeSites;     // two per edge, site1 < site2
};

struct Rings {
    OwnedArray<int32_t> offsets;   // siteCount + 1
    OwnedArray<int32_t> vertices;  // offsets[siteCount]
    int32_t boxEdgeCount = 0;
    OwnedArray<int32_t> boxEdgeVertices;  // two per box edge
    OwnedArray<int32_t> boxEdgeSites;     // the cell's input site per box edge
};

// The rings of every usable site (the others empty), by input site.
// Between two edges whose ends lie on the box's boundary the ring walks
// the boundary counter-clockwise, taking the corners on the way that no
// site is strictly nearer to than the cell's own (so that rounding cannot
// send a walk round the whole box), and each stretch of the walk becomes
// a box edge. A ring of fewer than three vertices, or without
// positive area, is left empty. False when memory runs out, or with
// tooLarge set when a count would pass 2^31 - 1.
bool buildRings(const RingInput &input, Allocator &memory, Rings &rings, bool &tooLarge);

// The ring and box edges of the site whose cell holds the whole box: its
// four corners (as references).
bool wholeBoxRing(const RankedSites &sites, const CellBox &box, Allocator &memory,
                  Rings &rings);

}  // namespace vor
