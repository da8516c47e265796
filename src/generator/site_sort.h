// The order in which the sweep meets the sites, and the sort into it.
#pragma once

#include <cstdint>

#include "records.h"
#include "run_memory.h"

namespace vor {

// Three-way order of sites: by y, then by x, under the library's NaN rule.
int32_t compareSites(const Site *a, const Site *b);

// Sorts the count records in place, stably, into compareSites order; a NaN
// coordinate makes that order inconsistent, and the sort still ends inside
// the array with every record kept. Its scratch memory comes from memory
// and is given back; false when that fails.
bool sortSites(Site *sites, int32_t count, RunMemory &memory);

}  // namespace vor
