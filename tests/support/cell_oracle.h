// Independent answers for the graph library's tests: each cell by brute
// force (the box cut by the half-plane of every other site), polygon
// measures, and a call of voronoi_cells that returns the cells as vectors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vor_test {

struct Vertex {
    double x;
    double y;
};
using Polygon = std::vector<Vertex>;

struct GraphCase {
    std::vector<float> xs, ys;
    float box[4];  // x1 x2 y1 y2, as the functions take them
    float minDistance = 0;
};

// The cell of site i against every other site (later copies of repeated
// sites and non-finite sites: empty), clipped to the box. Ignores the
// minimum distance.
Polygon bruteForceCell(const GraphCase &c, size_t i);

double signedArea(const Polygon &p);

// Whether point lies inside the convex counter-clockwise polygon, allowing
// tolerance outside its edges.
bool containsPoint(const Polygon &p, double x, double y, double tolerance);

// "" when every vertex of each polygon lies within tolerance of a vertex of
// the other and their areas agree within areaTolerance; else the first
// difference.
std::string comparePolygons(const Polygon &got, const Polygon &want, double tolerance,
                            double areaTolerance);

// voronoi_cells with the documented maximum capacity; fails the calling
// test when the result is negative or the arrays disagree with it.
std::vector<Polygon> runCells(const GraphCase &c);

double boxArea(const GraphCase &c);
double boxScale(const GraphCase &c);  // the longer side

// Checks, as failures of the calling test: every cell equals its
// brute-force cell and is counter-clockwise and convex
// (expectBruteForceCells); the cells of the distinct finite sites tile the
// box and each site inside the box lies in its own cell (expectTiling).
// Tolerances are relative to the box.
void expectBruteForceCells(const GraphCase &c, const std::string &label);
void expectTiling(const GraphCase &c, const std::string &label);

// voronoi_neighbours with the documented maximum capacity, as rows.
std::vector<std::vector<int32_t>> runNeighbours(const GraphCase &c);

}  // namespace vor_test
