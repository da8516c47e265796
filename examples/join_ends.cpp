// Joins the ends of the segments into a graph of Voronoi vertices and edges.
//
// Each segment's ends are computed from its own bisector, so the three
// edges that meet at a Voronoi vertex end near it, not on the same bits.
// Ends closer together than a tolerance are taken as one vertex; edges that
// then join a vertex to itself (zero length, or shorter than the tolerance)
// are dropped, and an edge reported twice is kept once.
//
// usage: example_join_ends [SITES [TOLERANCE]]   (default 10000 sites in a
// 1000-unit square, tolerance 1e-3: a millionth of the square's side)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "voronoi.h"

namespace {

struct Point {
    float x, y;
};

// Vertices so far, found by a grid of cells as wide as the tolerance: an end
// within the tolerance of a vertex lies in its cell or one of the eight
// around it.
class VertexIndex {
public:
    explicit VertexIndex(double tolerance) : tolerance_(tolerance) {}

    // The vertex within the tolerance of p (the first found), or a new one.
    std::size_t join(Point p, double &gap) {
        const std::int64_t cx = cell(p.x), cy = cell(p.y);
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto found = cells_.find(key(cx + dx, cy + dy));
                if (found == cells_.end()) continue;
                for (std::size_t v : found->second) {
                    const double d = std::hypot(double(vertices[v].x) - p.x, double(vertices[v].y) - p.y);
                    if (d <= tolerance_) {
                        gap = d;
                        return v;
                    }
                }
            }
        }
        gap = 0;
        vertices.push_back(p);
        cells_[key(cx, cy)].push_back(vertices.size() - 1);
        return vertices.size() - 1;
    }

    std::vector<Point> vertices;

private:
    std::int64_t cell(float v) const { return static_cast<std::int64_t>(std::floor(v / tolerance_)); }
    static std::uint64_t key(std::int64_t cx, std::int64_t cy) {
        return (static_cast<std::uint64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
    }
    double tolerance_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};

bool onBorder(Point p, float lo, float hi) { return p.x == lo || p.x == hi || p.y == lo || p.y == hi; }

}  // namespace

int main(int argc, char **argv) {
    const long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    const double tolerance = argc > 2 ? std::strtod(argv[2], nullptr) : 1e-3;
    if (n < 2 || n > 1000000 || !(tolerance > 0)) {
        std::fprintf(stderr, "usage: example_join_ends [SITES (2..1000000) [TOLERANCE (> 0)]]\n");
        return 2;
    }
    const float lo = 0, hi = 1000;

    // Uniform sites from a fixed seed: 53-bit fractions, the same everywhere.
    std::vector<float> xs(n), ys(n);
    std::uint64_t state = 2024;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    for (long i = 0; i < n; ++i) {
        xs[i] = static_cast<float>(next() * hi);
        ys[i] = static_cast<float>(next() * hi);
    }

    const auto room = static_cast<std::size_t>(VORONOI_MAX_SEGMENTS(n));
    std::vector<float> x1(room), y1(room), x2(room), y2(room);
    const std::int32_t k = voronoi(static_cast<std::int32_t>(n), lo, hi, lo, hi, 0, xs.data(), ys.data(),
                                   x1.data(), y1.data(), x2.data(), y2.data());

    // How often an interior end has a bit-identical partner among the ends.
    std::map<std::pair<float, float>, int> uses;
    for (std::int32_t j = 0; j < k; ++j) {
        ++uses[{x1[j], y1[j]}];
        ++uses[{x2[j], y2[j]}];
    }
    long interiorEnds = 0, unmatched = 0;
    for (std::int32_t j = 0; j < k; ++j) {
        for (const Point p : {Point{x1[j], y1[j]}, Point{x2[j], y2[j]}}) {
            if (onBorder(p, lo, hi)) continue;
            ++interiorEnds;
            if (uses[{p.x, p.y}] == 1) ++unmatched;
        }
    }

    // What --dedupe drops: zero-length segments and repeats, either way round.
    long zeroLength = 0, repeats = 0;
    std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> seen;
    for (std::int32_t j = 0; j < k; ++j) {
        std::pair<float, float> a{x1[j], y1[j]}, b{x2[j], y2[j]};
        if (a == b) {
            ++zeroLength;
            continue;
        }
        if (b < a) std::swap(a, b);
        if (!seen.insert({a, b}).second) ++repeats;
    }

    // The graph: join ends, drop edges from a vertex to itself, keep each
    // edge once.
    VertexIndex index(tolerance);
    std::set<std::pair<std::size_t, std::size_t>> edges;
    double largestGap = 0;
    long selfEdges = 0;
    for (std::int32_t j = 0; j < k; ++j) {
        double gapA = 0, gapB = 0;
        const std::size_t a = index.join({x1[j], y1[j]}, gapA);
        const std::size_t b = index.join({x2[j], y2[j]}, gapB);
        largestGap = std::max({largestGap, gapA, gapB});
        if (a == b) {
            ++selfEdges;
            continue;
        }
        edges.insert({std::min(a, b), std::max(a, b)});
    }
    std::vector<int> degree(index.vertices.size(), 0);
    for (const auto &[a, b] : edges) {
        ++degree[a];
        ++degree[b];
    }
    long border = 0, three = 0, other = 0;
    for (std::size_t v = 0; v < degree.size(); ++v) {
        if (onBorder(index.vertices[v], lo, hi)) ++border;
        else if (degree[v] == 3) ++three;
        else ++other;
    }

    std::printf("%ld sites, %d segments\n", n, static_cast<int>(k));
    std::printf("zero-length: %ld, repeated: %ld\n", zeroLength, repeats);
    std::printf("interior ends: %ld, with no bit-identical partner: %ld (%.1f %%)\n", interiorEnds,
                unmatched, interiorEnds ? 100.0 * unmatched / interiorEnds : 0.0);
    std::printf("joined within %g: %zu vertices (%ld on the box, %ld of degree 3, %ld others), "
                "%zu edges; %ld segments joined a vertex to itself; largest gap joined %.3g\n",
                tolerance, index.vertices.size(), border, three, other, edges.size(), selfEdges,
                largestGap);
    return 0;
}
