// DiagramGenerator: all state of one Voronoi computation.
//
// The member functions live in the files of the subsystem that owns them:
//   src/generator/diagram_generator.cpp construction, generate, site order
//   src/generator/site_sort.cpp        the sort of the run's sites
//   src/generator/output_list.cpp      the list of emitted segments
//   src/generator/topology_record.cpp  which input sites each segment and
//                                      bisector belongs to (graph library)
//   src/sweep/geometry.cpp             bisectors, predicates, site references
//   src/sweep/event_queue.cpp          the circle-event queue
//   src/sweep/clipping.cpp             bisector completion and clipping
//   src/sweep/sweep_driver.cpp         the sweep's main loop
//
// The run's memory (run_memory.h) and the beach line (src/sweep/
// beach_line.h) are owners of their own, joined by the sweep driver.
//
// This type is internal: it is compiled with hidden visibility and never
// leaves the shared library. Its members are public so that white-box tests
// can reach tables and the output list directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "beach_line.h"
#include "records.h"
#include "run_memory.h"

namespace vor {

// Three-way order of sites: by y, then by x, under the library's NaN rule.
int32_t compareSites(const Site *a, const Site *b);

class DiagramGenerator {
public:
    DiagramGenerator();
    ~DiagramGenerator();
    DiagramGenerator(const DiagramGenerator &) = delete;
    DiagramGenerator &operator=(const DiagramGenerator &) = delete;

    // Run set-up and the site stream (diagram_generator.cpp).
    bool generate(const float *siteX, const float *siteY, int32_t numSites,
                  float borderX1, float borderX2, float borderY1,
                  float borderY2, float minDistance);
    void initGeometry();
    Site *nextSite();
    bool sortSites();

    // Output list (output_list.cpp).
    void emitSegment(float x1, float y1, float x2, float y2);
    void resetSegmentIterator();
    bool nextSegment(float &x1, float &y1, float &x2, float &y2);
    void releaseSegments();

    // Topology record for the graph library (topology_record.cpp); all of
    // it is skipped unless recordTopology is set before generate().
    bool beginTopology();
    int32_t siteIndexOf(const Site *s) const;
    void recordBisectorSites(const Bisector *e);
    void recordSegmentSites(const Bisector *e);
    void recordSiteEntry(const Site *s, const Site *entered);
    void releaseTopology();

    // Geometry (geometry.cpp): the pooled records around the pure
    // constructions of geometry.h. Both return null only when memory ran
    // out, which memory.failed() then says too.
    Bisector *bisectSites(Site *s1, Site *s2);
    Site *newVertex(float x, float y);
    float siteDistance(const Site *s1, const Site *s2) const;
    void addRef(Site *s);
    void releaseRef(Site *s);

    // Event queue (event_queue.cpp).
    bool queueInit();
    void queueInsert(HalfEdge *h, Site *v, float d);
    void queueRemove(HalfEdge *h);
    int32_t queueBucket(const HalfEdge *h);
    bool queueEmpty() const;
    QueuePoint queueMinPoint();
    HalfEdge *queueExtractMin();
    bool heapGrow();
    void heapSiftUp(int32_t index, QueueEntry entry);
    void heapSiftDown(int32_t index, QueueEntry entry);
    void heapRemoveAt(int32_t index);
    bool queueUseBuckets();
    void bucketInsert(HalfEdge *h);
    void bucketRemove(HalfEdge *h);

    // Completion and clipping (clipping.cpp).
    void setEndpoint(Bisector *e, int32_t side, Site *v);
    void clipBisector(const Bisector *e);

    // The sweep (sweep_driver.cpp).
    bool runSweep();
    bool abandonRun();
    void releaseRunMemory();

    RunMemory memory;
    BeachLine beach;
    // Tests and benchmarks may keep the beach line's skip tree from the
    // first search or never build it; the output is the same.
    SkipPolicy skipPolicy = SkipPolicy::WhenEarned;

    // Bounds of the run's sites.
    float xMin = 0;
    float xMax = 0;
    float yMin = 0;
    float yMax = 0;
    float deltaX = 0;
    float deltaY = 0;

    // The run's sorted copy of the sites.
    Site *sites = nullptr;
    int32_t siteCount = 0;
    int32_t nextSiteIndex = 0;
    int32_t sqrtSiteCount = 0;
    NodePool sitePool{};
    Site *bottomSite = nullptr;

    NodePool bisectorPool{};

    // Event queue: a four-way heap in (eventY, x, latest first) order, or,
    // once a NaN priority is queued, the bucket lists (event_queue.cpp).
    QueueEntry *queueHeap = nullptr;
    int32_t queueHeapCapacity = 0;
    uint64_t queueOrder = 0;
    bool queueInBuckets = false;
    int32_t queueBucketCount = 0;
    HalfEdge *queueBuckets = nullptr;
    int32_t queueCount = 0;
    int32_t queueMinBucket = 0;

    // Clip rectangle.
    float borderMinX = 0;
    float borderMaxX = 0;
    float borderMinY = 0;
    float borderMaxY = 0;

    // Output: blocks of segments, the newest block first; the cursor reads
    // them back newest segment first.
    OutputBlock *outputBlock = nullptr;
    int32_t segmentCount = 0;
    OutputBlock *cursorBlock = nullptr;
    int32_t cursorIndex = 0;
    float minSiteDistance = 0;

    // Topology record. siteOrder maps a slot of the sorted site array to the
    // input index and lives as long as the site array. The other three
    // survive the run like the output list: segmentSites holds two input
    // indices per emitted segment in emission order (oldest first),
    // bisectorSites two per bisector made, firstCopy one per input site (the
    // copy that entered the sweep; itself unless it repeats an earlier one).
    // With emitSegments off as well, the run records only the topology:
    // nothing is clipped, no segment is kept, and segmentSites stays null.
    bool recordTopology = false;
    bool emitSegments = true;
    int32_t *siteOrder = nullptr;
    int32_t *segmentSites = nullptr;
    int32_t segmentSiteCount = 0;
    int32_t *bisectorSites = nullptr;
    int32_t bisectorSiteCount = 0;
    int32_t *firstCopy = nullptr;

};

}  // namespace vor
