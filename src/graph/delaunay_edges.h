// The Delaunay edges as undirected site pairs, with the triangle on each
// side, found from the triangles by buckets of the smaller site (linear
// time, no global sort). Sites are ranks (site_ranks.h).
#pragma once

#include <cstdint>

#include "allocator.h"
#include "site_ranks.h"
#include "delaunay_topology.h"

namespace vor {

struct DelaunayEdge {
    int32_t p;      // the smaller site index
    int32_t q;      // the larger
    int32_t left;   // the triangle left of p -> q, or -1
    int32_t right;  // the triangle right of p -> q, or -1
};

struct DelaunayEdges {
    OwnedArray<DelaunayEdge> edges;
    int32_t count = 0;
};

// From triangleCount counter-clockwise triangles (three sites each, all
// in 0 .. siteCount - 1): each edge once, ordered by p, then q. An edge
// that faulty input puts in more triangles than one on a side keeps the
// first on each side. False when memory runs out or 3 * triangleCount
// passes 2^31 - 1 (tooLarge).
bool edgesOfTriangles(const int32_t *triangles, int32_t triangleCount, int32_t siteCount,
                      Allocator &memory, DelaunayEdges &out, bool &tooLarge);

// The same edges from the triangles' own pairing (neighbours: per corner,
// the opposite half-edge or -1, as in DelaunayTopology), in the triangles'
// order: each edge once, from the first of its half-edges. When any pair
// does not point back, or pairs half-edges of other sites, nothing is made
// and consistent is false (the caller pairs the edges itself).
bool edgesOfHalfEdges(const int32_t *triangles, int32_t triangleCount,
                      const int32_t *neighbours, Allocator &memory, DelaunayEdges &out,
                      bool &consistent, bool &tooLarge);

// From the topology's site pairs (input indices), without triangles on either
// side; pairs naming a site outside the input, a site twice, a later copy
// or a site with a NaN or infinite coordinate are left out, and repeats
// merged.
bool edgesOfPairs(const DelaunayTopology &topology, const RankedSites &ranks, Allocator &memory,
                  DelaunayEdges &out, bool &tooLarge);

}  // namespace vor
