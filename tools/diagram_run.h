// Calls the graph library's diagram handle: Delaunay triangles, the planar
// graph, and Lloyd relaxation of the sites.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "records.h"

struct voronoi_diagram;

namespace vcli {

// Three site indices, counter-clockwise.
using Triangle = std::array<std::int32_t, 3>;

// The diagram clipped to the box as a planar graph: edge j joins vertices
// vertex1[j] and vertex2[j] and separates the cells of site1[j] and
// site2[j]; site2[j] is -1 on a piece of the box's side.
struct PlanarGraph {
    std::vector<double> x, y;
    std::vector<std::int32_t> vertex1, vertex2, site1, site2;
};

// One triangulation of the sites, read as often as needed. Throws std::bad_alloc
// when the library runs out of memory, std::length_error when the diagram
// is too large for its 32-bit counts.
class Diagram {
public:
    Diagram(const Sites &sites, Box box);
    std::vector<Triangle> triangles() const;
    PlanarGraph graph() const;

private:
    struct Free {
        void operator()(voronoi_diagram *d) const;
    };
    std::unique_ptr<voronoi_diagram, Free> handle_;
};

// The sites after the given number of Lloyd steps within the box.
Sites relaxSites(const Sites &sites, Box box, std::int32_t iterations);

}  // namespace vcli
