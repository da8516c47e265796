#include "convex_hull.h"

#include "orientation.h"

namespace vor {

bool convexHull(const SweptTopology &topology, GraphMemory &memory, GraphArray<int32_t> &hull,
                int32_t &count) {
    count = 0;
    const int32_t n = topology.sweepOrderCount;
    if (n == 0) return true;
    // Each chain holds at most n sites, and the two share their ends.
    if (!hull.allocate(memory, 2 * std::size_t(n))) return false;
    const float *x = topology.x;
    const float *y = topology.y;
    int32_t *h = hull.data;
    auto turnsLeft = [&](int32_t o, int32_t a, int32_t b) {
        return orientation(x[o], y[o], x[a], y[a], x[b], y[b]) > 0;
    };
    // Upward along the right side, then down along the left: keeping only
    // left turns drops the sites inside the hull and on its edges.
    int32_t size = 0;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t p = topology.sweepOrder[k];
        while (size >= 2 && !turnsLeft(h[size - 2], h[size - 1], p)) --size;
        h[size++] = p;
    }
    const int32_t rightSide = size;
    for (int32_t k = n - 2; k >= 0; --k) {
        const int32_t p = topology.sweepOrder[k];
        while (size > rightSide && !turnsLeft(h[size - 2], h[size - 1], p)) --size;
        h[size++] = p;
    }
    // The last site is the first again, unless there is only one.
    count = size > 1 ? size - 1 : size;
    return true;
}

}  // namespace vor
