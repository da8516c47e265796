// The exported entry point: one generator per call, created, run, copied
// out and destroyed before returning, so no state survives between calls.
#include "voronoi.h"

#include "diagram_generator.h"

extern "C" VORONOI_EXPORT int32_t VORONOI_CALL voronoi(int32_t numSites, float borderX1,
                                                       float borderX2, float borderY1,
                                                       float borderY2, float minDistance,
                                                       const float *siteX, const float *siteY,
                                                       float *outX1, float *outY1,
                                                       float *outX2, float *outY2) {
    vor::DiagramGenerator generator;
    // A failed run leaves the output list empty, so the result needs no check.
    generator.generate(siteX, siteY, numSites, borderX1, borderX2, borderY1, borderY2,
                       minDistance);
    generator.outputList().resetSegmentIterator();
    int32_t k = 0;
    float x1, y1, x2, y2;
    while (generator.outputList().nextSegment(x1, y1, x2, y2)) {
        outX1[k] = x1;
        outY1[k] = y1;
        outX2[k] = x2;
        outY2[k] = y2;
        ++k;
    }
    return k;
}
