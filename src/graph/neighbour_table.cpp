// Built by counting sort: degrees, prefix sums, fill, then each row sorted
// and its repeats dropped in place. O(pairs + sum of d log d).
#include "neighbour_table.h"

#include <algorithm>
#include <cmath>

#include "distance_rule.h"

namespace vor {

namespace {

bool usablePair(const SiteArrays &sites, int32_t a, int32_t b, float minDistance) {
    if (a < 0 || b < 0 || a >= sites.count || b >= sites.count || a == b) return false;
    const float ax = sites.x[a], ay = sites.y[a], bx = sites.x[b], by = sites.y[b];
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
        return false;
    if (ax == bx && ay == by) return false;
    return !closerThan(minDistance, ax, ay, bx, by);
}

}  // namespace

bool buildNeighbourTable(const SiteArrays &sites, int32_t *pairs, int32_t pairCount,
                         float minDistance, Allocator &memory, NeighbourTable &table,
                         bool &tooLarge) {
    tooLarge = false;
    const int32_t n = sites.count;
    if (!table.offsets.allocate(memory, std::size_t(n) + 1)) return false;
    int32_t *offsets = table.offsets.data;
    std::fill(offsets, offsets + n + 1, 0);

    // Pairs left out are marked in place, so that the fill below reads no
    // site again.
    constexpr int32_t AHEAD = 16;  // pairs between a prefetch and its use
    int64_t entries = 0;
    for (int32_t k = 0; k < pairCount; ++k) {
        if (k + AHEAD < pairCount) {
            const int32_t c = pairs[2 * (k + AHEAD)], d = pairs[2 * (k + AHEAD) + 1];
            if (c >= 0 && c < n) prefetchSite(sites, c);
            if (d >= 0 && d < n) prefetchSite(sites, d);
        }
        const int32_t a = pairs[2 * k], b = pairs[2 * k + 1];
        if (!usablePair(sites, a, b, minDistance)) {
            pairs[2 * k] = -1;
            continue;
        }
        ++offsets[a + 1];
        ++offsets[b + 1];
        entries += 2;
    }
    if (entries > INT32_MAX) {
        tooLarge = true;
        return false;
    }
    for (int32_t i = 0; i < n; ++i) offsets[i + 1] += offsets[i];
    if (!table.neighbours.allocate(memory, std::size_t(entries))) return false;
    int32_t *neighbours = table.neighbours.data;

    // offsets[i] serves as row i's fill cursor; afterwards it has moved to
    // the row's end, which is where row i + 1 starts.
    for (int32_t k = 0; k < pairCount; ++k) {
        const int32_t a = pairs[2 * k], b = pairs[2 * k + 1];
        if (a < 0) continue;
        neighbours[offsets[a]++] = b;
        neighbours[offsets[b]++] = a;
    }
    for (int32_t i = n; i > 0; --i) offsets[i] = offsets[i - 1];
    offsets[0] = 0;

    // Sort each row and close the gaps that its repeats leave.
    int32_t write = 0;
    table.maxDegree = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t *first = neighbours + offsets[i];
        int32_t *last = neighbours + offsets[i + 1];
        std::sort(first, last);
        last = std::unique(first, last);
        const int32_t degree = int32_t(last - first);
        std::copy(first, last, neighbours + write);
        offsets[i] = write;
        write += degree;
        table.maxDegree = std::max(table.maxDegree, degree);
    }
    offsets[n] = write;
    return true;
}

}  // namespace vor
