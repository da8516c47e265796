#include "site_ranks.h"

#include <algorithm>
#include <cmath>

namespace vor {

namespace {

bool usableSite(const DelaunayTopology &t, int32_t s) {
    return t.firstCopy[s] == s && std::isfinite(t.x[s]) && std::isfinite(t.y[s]);
}

}  // namespace

bool rankSites(const DelaunayTopology &topology, Allocator &memory, RankedSites &ranks) {
    const DelaunayTopology &t = topology;
    const int32_t n = std::max(t.siteCount, 0);
    ranks.count = n;
    if (!ranks.rankOf.allocate(memory, size_t(n)) || !ranks.siteAt.allocate(memory, size_t(n)) ||
        !ranks.x.allocate(memory, size_t(n)) || !ranks.y.allocate(memory, size_t(n)) ||
        !ranks.usable.allocate(memory, size_t(n)))
        return false;
    // A grid of about two sites per cell over the usable sites' bounding
    // box, rows of cells from the bottom, each row from the left.
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    int32_t usableCount = 0;
    for (int32_t s = 0; s < n; ++s) {
        if (!usableSite(t, s)) continue;
        ++usableCount;
        minX = std::min<double>(minX, t.x[s]);
        maxX = std::max<double>(maxX, t.x[s]);
        minY = std::min<double>(minY, t.y[s]);
        maxY = std::max<double>(maxY, t.y[s]);
    }
    const int32_t side = std::max(1, int32_t(std::sqrt(0.5 * usableCount)));
    const int64_t cells = int64_t(side) * side;
    // Per cell (one more for the sites left out): first its count, then
    // where its sites go.
    OwnedArray<int32_t> cellStart;
    if (!cellStart.allocate(memory, size_t(cells) + 2)) return false;
    int32_t *start = cellStart.data;
    std::fill(start, start + cells + 2, 0);
    // Scaled in two steps so that a span near the float range stays finite.
    const double scaleX = maxX > minX ? side / (0.5 * maxX - 0.5 * minX) : 0;
    const double scaleY = maxY > minY ? side / (0.5 * maxY - 0.5 * minY) : 0;
    auto cellOf = [&](int32_t s) -> int64_t {
        if (!usableSite(t, s)) return cells;
        const double fx = (0.5 * t.x[s] - 0.5 * minX) * scaleX;
        const double fy = (0.5 * t.y[s] - 0.5 * minY) * scaleY;
        const int64_t cx = std::clamp<int64_t>(int64_t(fx), 0, side - 1);
        const int64_t cy = std::clamp<int64_t>(int64_t(fy), 0, side - 1);
        return cy * side + cx;
    };
    int32_t *rankOf = ranks.rankOf.data, *siteAt = ranks.siteAt.data;
    for (int32_t s = 0; s < n; ++s) {
        const int64_t c = cellOf(s);
        rankOf[s] = int32_t(c);  // the cell, for now
        ++start[c + 1];
    }
    for (int64_t c = 0; c <= cells; ++c) start[c + 1] += start[c];
    for (int32_t s = 0; s < n; ++s) {
        const int32_t r = start[rankOf[s]]++;
        rankOf[s] = r;
        siteAt[r] = s;
    }
    for (int32_t r = 0; r < n; ++r) {
        const int32_t s = siteAt[r];
        ranks.x.data[r] = t.x[s];
        ranks.y.data[r] = t.y[s];
        ranks.usable.data[r] = usableSite(t, s);
    }
    return true;
}

}  // namespace vor
