/*
 * Puts the C graph library behind value types and exceptions. The constructor obtains a handle,
 * and the getters read from it in two steps: a call with null arrays and capacity 0 returns the
 * count, and a second call fills arrays of that size. Results pass through one check that throws
 * on a negative code. Relaxing sites needs no handle.
 */
#include "diagram_run.h"

#include <new>
#include <stdexcept>

#include "voronoi_graph.h"

namespace vcli {

namespace {

// Turns a negative result of the library into the exception it stands for.
std::int32_t checked(std::int32_t result) {
    // The specific codes go first, as the last test takes any negative value.
    if (result == VORONOI_GRAPH_ERROR_OUT_OF_MEMORY) throw std::bad_alloc();
    if (result == VORONOI_GRAPH_ERROR_TOO_LARGE) throw std::length_error("the diagram is too large");
    if (result < 0) throw std::invalid_argument("the graph library refused its arguments");
    return result;
}

std::int32_t siteCount(const Sites &sites) {
    // Compared in 64 bits before the cast below narrows the size.
    if (static_cast<std::int64_t>(sites.x.size()) > MAX_SITES) throw std::length_error("too many sites");
    return static_cast<std::int32_t>(sites.x.size());
}

// A getter's second call must return what its first one counted.
void expectSame(std::int32_t first, std::int32_t again) {
    if (again != first) throw std::runtime_error("the diagram changed between two reads");
}

}  // namespace

void Diagram::Free::operator()(voronoi_diagram *d) const { voronoi_diagram_free(d); }

Diagram::Diagram(const Sites &sites, Box box) {
    voronoi_diagram *made = nullptr;
    // A failed create throws here, so handle_ only takes over a diagram that was made.
    checked(voronoi_diagram_create(siteCount(sites), box.x1, box.x2, box.y1, box.y2,
                                   sites.x.data(), sites.y.data(), &made));
    handle_.reset(made);
}

std::vector<Triangle> Diagram::triangles() const {
    const std::int32_t count = checked(voronoi_diagram_triangles(handle_.get(), nullptr, 0));
    std::vector<Triangle> triangles(static_cast<std::size_t>(count));
    // std::array of int32_t is three contiguous ints.
    static_assert(sizeof(Triangle) == 3 * sizeof(std::int32_t));
    // front() on an empty vector is undefined, hence the null pointer when count is 0.
    expectSame(count, checked(voronoi_diagram_triangles(
                          handle_.get(), triangles.empty() ? nullptr : triangles.front().data(), count)));
    return triangles;
}

PlanarGraph Diagram::graph() const {
    PlanarGraph g;
    const std::int32_t vertices = checked(voronoi_diagram_vertices(handle_.get(), nullptr, nullptr, 0));
    g.x.resize(static_cast<std::size_t>(vertices));
    g.y.resize(g.x.size());
    expectSame(vertices, checked(voronoi_diagram_vertices(handle_.get(), g.x.data(), g.y.data(), vertices)));
    const std::int32_t edges =
        checked(voronoi_diagram_edges(handle_.get(), nullptr, nullptr, nullptr, nullptr, 0));
    // Loops over pointers because a braced list of the vectors themselves would resize copies.
    for (auto *v : {&g.vertex1, &g.vertex2, &g.site1, &g.site2}) v->resize(static_cast<std::size_t>(edges));
    expectSame(edges, checked(voronoi_diagram_edges(handle_.get(), g.vertex1.data(), g.vertex2.data(),
                                                    g.site1.data(), g.site2.data(), edges)));
    // Checked once here, so callers can index x and y with vertex1 and vertex2 directly.
    for (std::size_t j = 0; j < g.vertex1.size(); ++j) {
        if (g.vertex1[j] < 0 || g.vertex1[j] >= vertices || g.vertex2[j] < 0 || g.vertex2[j] >= vertices)
            throw std::runtime_error("the graph library gave an edge without its vertices");
    }
    return g;
}

Sites relaxSites(const Sites &sites, Box box, std::int32_t iterations) {
    // The copy gives the output arrays their size and keeps them apart from the input. It is also
    // the answer when there is nothing to relax.
    Sites relaxed = sites;
    if (relaxed.x.empty() || iterations == 0) return relaxed;
    checked(voronoi_relax(siteCount(sites), box.x1, box.x2, box.y1, box.y2, sites.x.data(),
                          sites.y.data(), iterations, relaxed.x.data(), relaxed.y.data()));
    return relaxed;
}

}  // namespace vcli
