// Deterministic random sites: the same seed gives the same bits on every
// platform (an integer generator and exact arithmetic only, no library
// distributions or transcendental functions).
#pragma once

#include <cstdint>
#include <string_view>

#include "records.h"

namespace vcli {

enum class Distribution { Uniform, Clusters, Grid };

// Distribution named by text ("uniform", "clusters", "grid"), or false.
bool parseDistribution(std::string_view text, Distribution &distribution);

// count sites in the square from (0, 0) to (1000, 1000). Clusters: up to 16
// centres with the sites spread around each; grid: the first count cells
// of a square grid, row by row (no seed is needed).
Sites randomSites(std::int64_t count, std::uint64_t seed, Distribution distribution);

}  // namespace vcli
