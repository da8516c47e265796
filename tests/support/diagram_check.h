// The invariant checker shared by the property tests: given the input and
// the output of one call, says what is wrong with it, or nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vor_test {

struct Point {
    float x;
    float y;
};

struct Segment {
    float x1, y1, x2, y2;
};

struct Box {
    float minX, maxX, minY, maxY;
};

// Calls voronoi with room for the documented maximum and guard entries
// behind it; fails the calling test if a guard is overwritten.
std::vector<Segment> runVoronoi(const std::vector<Point> &sites, Box box, float minDistance);

// Checks, for finite input: the count bound, every end inside the box, and
// that each segment longer than a small tolerance lies on the bisector of
// the two sites nearest to its midpoint. Returns "" when all hold.
std::string validateDiagram(const std::vector<Point> &sites, Box box,
                            const std::vector<Segment> &segments);

// Seeded inputs of a few shapes, reproducible on every platform.
enum class Shape { Uniform, Clustered, Grid, Duplicated };
std::vector<Point> makeSites(Shape shape, int32_t count, uint32_t seed);

}  // namespace vor_test
