// Construction, destruction and the set-up of one run.
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "diagram_generator.h"
#include "numerics.h"
#include "site_sort.h"

namespace vor {

DiagramGenerator::DiagramGenerator() = default;

DiagramGenerator::DiagramGenerator(Allocator &shared) : memory(shared) {}

DiagramGenerator::~DiagramGenerator() {
    releaseRunMemory();
    releaseOutput();
}

bool DiagramGenerator::generate(const float *siteX, const float *siteY, int32_t numSites,
                                float borderX1, float borderX2, float borderY1,
                                float borderY2, float minDistance) {
    releaseRunMemory();
    topology.release();
    output.startRun(numSites);
    memory.startRun();
    minSiteDistance = minDistance;
    siteCount = numSites;

    // The byte count must fit size_t on every platform, 32-bit included.
    if (numSites < 0) return false;
    const std::size_t count = static_cast<std::size_t>(numSites);
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(Site)) return false;
    sites = static_cast<Site *>(memory.allocate(count * sizeof(Site)));
    if (sites == nullptr) return false;

    if (numSites > 0) {
        xMin = xMax = siteX[0];
        yMin = yMax = siteY[0];
    }
    for (int32_t i = 0; i < numSites; ++i) {
        const float x = siteX[i];
        const float y = siteY[i];
        sites[i].x = x;
        sites[i].y = y;
        sites[i].inputIndex = i;
        if (lessOrNan(x, xMin))
            xMin = x;
        else if (x > xMax)
            xMax = x;
        if (lessOrNan(y, yMin))
            yMin = y;
        else if (y > yMax)
            yMax = y;
    }

    if (!sortSites(sites, siteCount, memory)) return false;
    if (settings.recordTopology && !topology.begin(sites, siteCount, settings.emitSegments))
        return abandonRun();
    for (int32_t i = 0; i < numSites; ++i) sites[i].refCount = 0;
    nextSiteIndex = 0;

    // The hash's strips, the event heap's first size and the pools' chunks
    // all grow as the root of the site count.
    sqrtSiteCount = static_cast<int32_t>(std::sqrt(static_cast<double>(siteCount) + 4.0));
    memory.setChunkNodes(sqrtSiteCount);
    records.startRun();
    deltaY = yMax - yMin;
    deltaX = xMax - xMin;

    if (borderX1 > borderX2) std::swap(borderX1, borderX2);
    if (borderY1 > borderY2) std::swap(borderY1, borderY2);
    clipBox = ClipBox{borderX1, borderX2, borderY1, borderY2};

    // A run that fails keeps nothing: no segment and no topology record.
    return runSweep();
}

void DiagramGenerator::releaseOutput() {
    output.releaseSegments();
    topology.release();
}

// The run's arrays one by one, then every pool's chunks.
void DiagramGenerator::releaseRunMemory() {
    memory.release(sites);
    sites = nullptr;
    topology.releaseSiteOrder();
    beach.release();
    queue.release();
    memory.releaseChunks();
}

Site *DiagramGenerator::nextSite() {
    if (nextSiteIndex < siteCount) return &sites[nextSiteIndex++];
    return nullptr;
}

}  // namespace vor
