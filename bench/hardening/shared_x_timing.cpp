// Times voronoi on n sites that all share one x coordinate. The beach-line
// hash then has no x range to cut into strips, and every search would walk
// the line from its left end, n squared in all; the walks soon overdraw
// their budget and the line's search tree answers instead, so the cost
// stays near-linear (about 1.3 s for 10^6 sites, against 0.4 s for the same
// sites on one y). A return of the quadratic walk shows here at once.
//
//   build/default/bench/hardening/shared_x_timing [n ...]
//
// Prints, for each n (default 1000, 10000, 100000), the best wall time of a
// few calls and the number of segments; the same sites transposed onto one
// y, where the hash does its work, are timed alongside for comparison.
// Not a test: timings are read, not checked.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "voronoi.h"

namespace {

struct Timing {
    double bestSeconds;
    int32_t segments;
};

// n sites on x = 1 at y = 0, 1, ..., n - 1, or transposed onto y = 1.
Timing timeLine(int32_t n, bool transposed, int repeats) {
    std::vector<float> xs(static_cast<std::size_t>(n), 1.0f);
    std::vector<float> ys(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) ys[static_cast<std::size_t>(i)] = static_cast<float>(i);
    if (transposed) xs.swap(ys);
    const auto capacity = static_cast<std::size_t>(VORONOI_MAX_SEGMENTS(n));
    std::vector<float> x1(capacity), y1(capacity), x2(capacity), y2(capacity);
    Timing t{1e300, 0};
    for (int r = 0; r < repeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        t.segments = voronoi(n, -1.0f, static_cast<float>(n), -1.0f, static_cast<float>(n), 0.0f,
                             xs.data(), ys.data(), x1.data(), y1.data(), x2.data(), y2.data());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        t.bestSeconds = std::min(t.bestSeconds, elapsed.count());
    }
    return t;
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<int32_t> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(static_cast<int32_t>(std::atol(argv[i])));
    if (counts.empty()) counts = {1000, 10000, 100000};
    std::printf("%10s %16s %10s %16s %10s\n", "sites", "shared x [s]", "segments",
                "shared y [s]", "segments");
    for (int32_t n : counts) {
        const int repeats = n >= 100000 ? 1 : 5;
        const Timing x = timeLine(n, false, repeats);
        const Timing y = timeLine(n, true, repeats);
        std::printf("%10d %16.6f %10d %16.6f %10d\n", n, x.bestSeconds, x.segments, y.bestSeconds,
                    y.segments);
    }
    return 0;
}
