// The contenders of the peer comparison: each computes the clipped Voronoi
// edges of one site set into four float arrays and returns their count.
#pragma once

#include <cstdint>

#include "../../tests/support/inputs.h"
#include "clip.h"

namespace peers {

int32_t runVoronoi(const bench::SiteSet &s, Outputs &out);
// std::sort of the sites by (y, x): the floor of any sweep over sorted sites.
int32_t runSortFloor(const bench::SiteSet &s, Outputs &out);
#ifdef PEERS_HAVE_CGAL
// Delaunay triangulation, one circumcentre per face, edges clipped.
int32_t runCgal(const bench::SiteSet &s, Outputs &out);
// The same through CGAL's dual() accessors.
int32_t runCgalDual(const bench::SiteSet &s, Outputs &out);
#endif
#ifdef PEERS_HAVE_BOOST
// Boost.Polygon's construct_voronoi on sites scaled to an int32 grid.
int32_t runBoost(const bench::SiteSet &s, Outputs &out);
#endif

}  // namespace peers
