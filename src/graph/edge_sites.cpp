// The sweep names the upper site of a bisector second by its own order of
// the sites, which is the lower-first order only as far as the sweep's
// arithmetic keeps it: a circle event decides the order of the two sites
// it joins by y alone, so equal y (seen with subnormal input) keeps
// whichever came first, and with a NaN the sort order is no order at all.
// The pair is therefore put in order after the sweep, from the input.
#include "edge_sites.h"

#include <algorithm>
#include <cmath>

namespace vor {

namespace {

bool hasNan(const SiteArrays &sites, int32_t i) {
    return std::isnan(sites.x[i]) || std::isnan(sites.y[i]);
}

}  // namespace

bool findFirstCopies(const SiteArrays &sites, Allocator &memory, OwnedArray<int32_t> &first) {
    const int32_t n = sites.count;
    bool anyNan = false;
    for (int32_t i = 0; i < n && !anyNan; ++i) anyNan = hasNan(sites, i);
    if (!anyNan) return true;
    OwnedArray<int32_t> order;
    if (!first.allocate(memory, std::size_t(n)) || !order.allocate(memory, std::size_t(n)))
        return false;
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        first.data[i] = i;
        if (!hasNan(sites, i)) order.data[count++] = i;
    }
    // Without NaNs this is a strict weak order (-0 and +0 alike, as the
    // sweep's repeat test has them); the index breaks ties, so each run of
    // equal sites starts with its first copy.
    const float *x = sites.x, *y = sites.y;
    std::sort(order.data, order.data + count, [x, y](int32_t a, int32_t b) {
        if (y[a] != y[b]) return y[a] < y[b];
        if (x[a] != x[b]) return x[a] < x[b];
        return a < b;
    });
    for (int32_t k = 1; k < count; ++k) {
        const int32_t here = order.data[k], before = order.data[k - 1];
        if (x[here] == x[before] && y[here] == y[before]) first.data[here] = first.data[before];
    }
    return true;
}

void orderLowerFirst(const SiteArrays &sites, int32_t &a, int32_t &b) {
    if (a < 0 || b < 0 || a >= sites.count || b >= sites.count) return;
    if (hasNan(sites, a) || hasNan(sites, b)) return;
    const float ax = sites.x[a], ay = sites.y[a], bx = sites.x[b], by = sites.y[b];
    if (by < ay || (by == ay && bx < ax)) std::swap(a, b);
}

}  // namespace vor
