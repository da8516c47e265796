// The two sites named for each of voronoi_edges' segments: the sweep's own
// pair, turned into the documented form (first copies, lower site first).
#pragma once

#include <cstdint>

#include "allocator.h"
#include "neighbour_table.h"

namespace vor {

// With a NaN coordinate in the input the sweep's order of the sites is not
// consistent, so copies of one site need not meet in it, and more than one
// copy may enter the sweep. first[i] is then the first input index with
// the coordinates of site i (itself for a site with a NaN). Leaves first
// unallocated when no site has a NaN: the sweep's own naming holds then.
// False when memory runs out.
bool findFirstCopies(const SiteArrays &sites, Allocator &memory, OwnedArray<int32_t> &first);

// Swaps a and b unless a is the lower site (smaller y, then smaller x), as
// far as the coordinates decide it: pairs with a NaN, an index out of
// range or equal coordinates are left as they are.
void orderLowerFirst(const SiteArrays &sites, int32_t &a, int32_t &b);

}  // namespace vor
