// The Voronoi edges of a few random sites, through a small C++ wrapper
// that sizes the output arrays for the library.
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "voronoi.h"

struct Segment {
    float x1, y1, x2, y2;
};

// The library takes no capacity: each output array needs room for
// VORONOI_MAX_SEGMENTS(n) values.
std::vector<Segment> voronoiSegments(const std::vector<float> &xs, const std::vector<float> &ys,
                                     float minX, float maxX, float minY, float maxY) {
    const auto n = static_cast<std::int32_t>(xs.size());
    const auto room = static_cast<std::size_t>(VORONOI_MAX_SEGMENTS(n));
    std::vector<float> x1(room), y1(room), x2(room), y2(room);
    const std::int32_t k = voronoi(n, minX, maxX, minY, maxY, 0.0f, xs.data(), ys.data(),
                                   x1.data(), y1.data(), x2.data(), y2.data());
    std::vector<Segment> segments;
    for (std::int32_t i = 0; i < k; ++i) segments.push_back({x1[i], y1[i], x2[i], y2[i]});
    return segments;
}

int main() {
    std::mt19937 rng(2024);  // fixed seed: the same sites every run
    std::vector<float> xs, ys;
    for (int i = 0; i < 10; ++i) {
        xs.push_back(static_cast<float>(rng() % 1000) / 10.0f);
        ys.push_back(static_cast<float>(rng() % 1000) / 10.0f);
    }
    const std::vector<Segment> segments = voronoiSegments(xs, ys, 0, 100, 0, 100);
    std::printf("%zu sites, %zu segments\n", xs.size(), segments.size());
    for (const Segment &s : segments)
        std::printf("(%g, %g) - (%g, %g)\n", s.x1, s.y1, s.x2, s.y2);
    return 0;
}
