// The nearest site to query points: a k-d tree over the sites, searched
// with distances compared exactly.
#pragma once

#include <cstdint>

#include "allocator.h"
#include "neighbour_table.h"

namespace vor {

// A k-d tree over the sites a query may find. Node k (the root 1) holds a
// range of entries and, unless it has at most SITE_TREE_LEAF of them,
// splits it in halves at their median along the wider side of the node's
// region (the sites' box, cut by the splits above): the left half
// (child 2k) lies at or below the split coordinate, the right half (child
// 2k + 1) at or above. The entries carry copies of the coordinates, so
// that a leaf is read in one or two cache lines. No entries (count 0) when
// there is no site to find.
constexpr int32_t SITE_TREE_LEAF = 8;

struct TreeSite {
    float x;
    float y;
    int32_t site;  // its input index
};

struct SiteTree {
    int32_t count = 0;
    float lowX = 0, highX = 0, lowY = 0, highY = 0;  // the sites' box
    OwnedArray<TreeSite> sites;      // count, in leaf order
    OwnedArray<float> split;         // per inner node: the median coordinate
    OwnedArray<unsigned char> axis;  // per inner node: 0 splits x, 1 splits y
};

// The tree over the sites i with firstCopy[i] == i and finite coordinates
// (firstCopy[i] is -1 for a site left out, else the index of its first
// copy). O(n log n) time, about 13 bytes per site. False when memory runs
// out.
bool buildSiteTree(const SiteArrays &sites, const int32_t *firstCopy, Allocator &memory,
                   SiteTree &tree);

// The input index of a nearest site to (qx, qy), or -1 for a query with a
// NaN coordinate or an empty tree. Distances are compared exactly, at any
// size of the coordinates; of sites at the same distance, the one of
// smallest index. O(log n) for a query among or near the sites.
//
// A query with an infinite coordinate finds the limit of the nearest site
// as the query goes to infinity along its line: with qx = +inf and qy
// finite, a site of largest x, of those the nearest to qy in y (likewise
// for -inf and for qy); with both infinite, a site farthest along the
// diagonal (sign qx, sign qy), of those the nearest to the origin (ties,
// again, to the smallest index). Such a query reads the tree's regions
// that reach the sites' box's far side (its far corner): O(sqrt n) for
// sites spread over the box.
int32_t nearestSite(const SiteTree &tree, double qx, double qy);

// nearestSite for count queries, into nearest[0 .. count - 1]. Each search
// starts with the answer before it as its bound, so queries in order along
// a path or a raster need fewer steps.
void nearestSites(const SiteTree &tree, int32_t count, const double *qx, const double *qy,
                  int32_t *nearest);

}  // namespace vor
