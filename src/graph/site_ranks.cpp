#include "site_ranks.h"

#include <algorithm>
#include <cmath>

namespace vor {

bool rankSites(const SweptTopology &topology, GraphMemory &memory, RankedSites &ranks) {
    const int32_t n = std::max(topology.siteCount, 0);
    ranks.count = n;
    if (!ranks.rankOf.allocate(memory, size_t(n)) || !ranks.siteAt.allocate(memory, size_t(n)) ||
        !ranks.x.allocate(memory, size_t(n)) || !ranks.y.allocate(memory, size_t(n)) ||
        !ranks.usable.allocate(memory, size_t(n)))
        return false;
    int32_t *rankOf = ranks.rankOf.data, *siteAt = ranks.siteAt.data;
    std::fill(rankOf, rankOf + n, -1);
    int32_t next = 0;
    auto take = [n, rankOf, siteAt, &next](const int32_t *sites, int64_t count) {
        for (int64_t k = 0; k < count; ++k) {
            const int32_t s = sites[k];
            if (s < 0 || s >= n || rankOf[s] >= 0) continue;
            rankOf[s] = next;
            siteAt[next++] = s;
        }
    };
    if (topology.triangleSites != nullptr)
        take(topology.triangleSites, 3 * int64_t(std::max(topology.triangleCount, 0)));
    if (topology.pairSites != nullptr)
        take(topology.pairSites, 2 * int64_t(std::max(topology.pairCount, 0)));
    for (int32_t s = 0; s < n; ++s)
        if (rankOf[s] < 0) {
            rankOf[s] = next;
            siteAt[next++] = s;
        }
    for (int32_t r = 0; r < n; ++r) {
        const int32_t s = siteAt[r];
        const float x = topology.x[s], y = topology.y[s];
        ranks.x.data[r] = x;
        ranks.y.data[r] = y;
        ranks.usable.data[r] = topology.firstCopy[s] == s && std::isfinite(x) && std::isfinite(y);
    }
    return true;
}

}  // namespace vor
