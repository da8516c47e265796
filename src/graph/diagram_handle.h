// The diagram handle behind voronoi_diagram_create: everything one
// triangulation gives, kept for the getters, which only copy it out.
#pragma once

#include <cstdint>

#include "graph_calls.h"
#include "allocator.h"
#include "nearest_site.h"
#include "planar_graph.h"
#include "voronoi_graph.h"

struct voronoi_diagram {
    int32_t siteCount = 0;
    vor::PlanarGraph graph;
    vor::SiteTree tree;  // for find
    vor::OwnedArray<int32_t> hull;
    int32_t hullCount = 0;
};

namespace vor {

// Builds the handle (with the tests' allocation seam, which may be null):
// 0 with *diagram set, or a negative result with *diagram null.
int32_t createDiagram(const GraphInput &in, AllocationSeam *seam, voronoi_diagram **diagram);

// Frees a handle of createDiagram; null is ignored.
void destroyDiagram(voronoi_diagram *diagram);

// voronoi_relax, with the tests' seam (which may be null).
int32_t relaxSites(const GraphInput &in, int32_t iterations, float *outX, float *outY,
                   AllocationSeam *seam);

}  // namespace vor

namespace vor {

// The getters' copies, under the capacity rule of voronoi_graph.h.
int32_t copyVertices(const voronoi_diagram *d, double *x, double *y, int32_t capacity);
int32_t copyEdges(const voronoi_diagram *d, int32_t *vertex1, int32_t *vertex2, int32_t *site1,
                  int32_t *site2, int32_t capacity);
int32_t copyCells(const voronoi_diagram *d, int32_t *offsets, int32_t *vertices,
                  int32_t capacity);
int32_t copyTriangles(const voronoi_diagram *d, int32_t *corners, int32_t capacity);
int32_t copyHull(const voronoi_diagram *d, int32_t *sites, int32_t capacity);
int32_t findSites(const voronoi_diagram *d, int32_t count, const double *x, const double *y,
                  int32_t *nearest);
int32_t copyCentroids(const voronoi_diagram *d, double *centroidX, double *centroidY,
                      double *area);

}  // namespace vor
