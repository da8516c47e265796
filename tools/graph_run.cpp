/*
 * Wraps voronoi_edges and voronoi_cells: vectors own the buffers and negative results become
 * exceptions. runEdges allocates for the upper bound and makes one call, while runCells calls once
 * for the size and again to fill. Both refuse more than MAX_SITES sites before the count is
 * narrowed to 32 bits.
 */
#include "graph_run.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "voronoi_graph.h"

namespace vcli {

Edges runEdges(const Sites &sites, Box box, float minDistance) {
    const std::int64_t n = static_cast<std::int64_t>(sites.x.size());
    if (n > MAX_SITES) throw std::length_error("too many sites");
    // The call takes no capacity, so each output array must have room for the library's maximum
    // for n sites.
    const std::size_t room = static_cast<std::size_t>(VORONOI_GRAPH_MAX_SEGMENTS(n));
    std::vector<float> x1(room), y1(room), x2(room), y2(room);
    std::vector<std::int32_t> s1(room), s2(room);
    const std::int32_t k = voronoi_edges(static_cast<std::int32_t>(n), box.x1, box.x2, box.y1,
                                         box.y2, minDistance, sites.x.data(), sites.y.data(),
                                         x1.data(), y1.data(), x2.data(), y2.data(), s1.data(),
                                         s2.data());
    // A negative count must not reach reserve, where the cast to size_t would make it enormous.
    if (k < 0) throw std::bad_alloc();
    Edges edges;
    edges.segments.reserve(static_cast<std::size_t>(k));
    edges.sites.reserve(static_cast<std::size_t>(k));
    for (std::int32_t j = 0; j < k; ++j) {
        edges.segments.push_back({x1[j], y1[j], x2[j], y2[j]});
        edges.sites.push_back({s1[j], s2[j]});
    }
    return edges;
}

Cells runCells(const Sites &sites, Box box, float minDistance) {
    const std::int64_t n = static_cast<std::int64_t>(sites.x.size());
    if (n > MAX_SITES) throw std::length_error("too many sites");
    const auto count = static_cast<std::int32_t>(n);
    Cells cells;
    cells.offsets.resize(static_cast<std::size_t>(n) + 1);
    // Ask for the vertex count first: the bound 10n - 6 may not fit.
    const std::int32_t total = voronoi_cells(count, box.x1, box.x2, box.y1, box.y2, minDistance,
                                             sites.x.data(), sites.y.data(), nullptr, nullptr,
                                             nullptr, 0);
    // Tested first so that this code gets its own message; other negative results count as out of
    // memory.
    if (total == VORONOI_GRAPH_ERROR_TOO_LARGE) throw std::length_error("too many cell vertices");
    if (total < 0) throw std::bad_alloc();
    cells.x.resize(static_cast<std::size_t>(total));
    cells.y.resize(static_cast<std::size_t>(total));
    const std::int32_t again = voronoi_cells(count, box.x1, box.x2, box.y1, box.y2, minDistance,
                                             sites.x.data(), sites.y.data(), cells.offsets.data(),
                                             cells.x.data(), cells.y.data(), total);
    if (again < 0) throw std::bad_alloc();
    // x and y were sized from the first count, so a smaller second one would leave zero-filled
    // vertices at their end.
    if (again != total) throw std::runtime_error("the cells changed between two calls");
    return cells;
}

}  // namespace vcli
