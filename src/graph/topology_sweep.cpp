// The graph functions' sweep: the finite sites, scaled, with the topology
// record on; see topology_sweep.h.
#include "topology_sweep.h"

#include <algorithm>
#include <cmath>

namespace vor {

namespace {

// False when the sweep ran out of memory (a site array too large for size_t
// included); a negative count is no failure, it has no diagram.
bool runSweep(DiagramGenerator &generator, const GraphInput &in, bool emitSegments) {
    generator.settings.recordTopology = true;
    generator.settings.emitSegments = emitSegments;
    const bool generated =
        generator.generate(in.siteX, in.siteY, in.numSites, in.borderX1, in.borderX2,
                           in.borderY1, in.borderY2, in.minDistance);
    if (in.numSites < 0) return true;
    return generated && !generator.runMemory().failed() &&
           (in.numSites == 0 || generator.topologyRecord().firstCopy() != nullptr);
}

bool finiteSite(const GraphInput &in, int32_t i) {
    return std::isfinite(in.siteX[i]) && std::isfinite(in.siteY[i]);
}

// The power of two that the finite sites are multiplied by before their
// sweep, so that its float arithmetic does not overflow: a bisector's
// constant term grows as 8 x^2, past FLT_MAX once |x| passes about 2^62.
// Sites this large are scaled down to just below 2^60, no further, since
// every halving takes the smallest coordinates and spacings nearer to
// float underflow. Subnormal-sized input (below 2^-32) is scaled up to just
// below 2^31, where the terms made of its spacings are normal floats again.
// Scaling by 2^k is exact unless a value becomes subnormal, and the sweep's
// decisions for the scaled sites are those for the sites themselves
// wherever its own arithmetic neither overflows nor underflows; other input
// is not scaled (0).
int32_t sweepScale(const GraphInput &in) {
    float largest = 0;
    for (int32_t i = 0; i < in.numSites; ++i)
        if (finiteSite(in, i))
            largest = std::max({largest, std::fabs(in.siteX[i]), std::fabs(in.siteY[i])});
    constexpr float LOW = 0x1p-32f, HIGH = 0x1p61f;
    if (largest == 0 || (largest >= LOW && largest <= HIGH)) return 0;
    int exponent = 0;  // largest in [2^(exponent - 1), 2^exponent)
    std::frexp(largest, &exponent);
    return (largest > HIGH ? 60 : 31) - exponent;
}

float scaled(float v, int32_t k) { return k == 0 ? v : std::ldexp(v, k); }

}  // namespace

bool sweepWithSegments(DiagramGenerator &generator, const GraphInput &in) {
    return runSweep(generator, in, true);
}

bool sweepTopology(const GraphInput &in, Allocator &memory, Topology &t) {
    const int32_t n = in.numSites;
    int32_t finite = 0;
    for (int32_t i = 0; i < n; ++i) finite += finiteSite(in, i) ? 1 : 0;
    const int32_t k = sweepScale(in);
    GraphInput swept = in;
    if (finite < n || k != 0) {
        if (!t.sweptX.allocate(memory, std::size_t(finite)) ||
            !t.sweptY.allocate(memory, std::size_t(finite)) ||
            (finite < n && !t.inputIndex.allocate(memory, std::size_t(finite))))
            return false;
        int32_t m = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (!finiteSite(in, i)) continue;
            t.sweptX.data[m] = scaled(in.siteX[i], k);
            t.sweptY.data[m] = scaled(in.siteY[i], k);
            if (finite < n) t.inputIndex.data[m] = i;
            ++m;
        }
        swept.numSites = finite;
        swept.siteX = t.sweptX.data;
        swept.siteY = t.sweptY.data;
        // Only the emitted segments, which these functions do not read,
        // depend on the box and the minimum distance; they are scaled with
        // the sites all the same (an overflow to infinity is harmless).
        swept.borderX1 = scaled(in.borderX1, k);
        swept.borderX2 = scaled(in.borderX2, k);
        swept.borderY1 = scaled(in.borderY1, k);
        swept.borderY2 = scaled(in.borderY2, k);
        swept.minDistance = scaled(in.minDistance, k);
    }
    const bool ok = runSweep(t.generator, swept, false);
    if (!ok || !t.firstCopy.allocate(memory, std::size_t(n))) return false;

    int32_t *pairs = t.generator.topologyRecord().bisectorSitesToRemap();
    t.pairs = pairs;
    t.pairCount = t.generator.topologyRecord().bisectorSiteCount();
    std::fill(t.firstCopy.data, t.firstCopy.data + n, -1);
    if (finite < n) {
        const int32_t *index = t.inputIndex.data;
        for (int32_t m = 0; m < 2 * t.pairCount; ++m)
            pairs[m] = pairs[m] >= 0 && pairs[m] < finite ? index[pairs[m]] : -1;
        for (int32_t m = 0; m < finite; ++m) {
            const int32_t first = t.generator.topologyRecord().firstCopy()[m];
            t.firstCopy.data[index[m]] = first >= 0 && first < finite ? index[first] : -1;
        }
    } else {
        const int32_t *firstCopy = t.generator.topologyRecord().firstCopy();
        std::copy(firstCopy, firstCopy + n, t.firstCopy.data);
    }
    return true;
}


}  // namespace vor
