// DiagramGenerator: all state of one Voronoi computation.
//
// The member functions live in the files of the subsystem that owns them:
//   src/generator/node_pool.cpp        pools, chunk registry, allocation
//   src/generator/diagram_generator.cpp construction, generate, site order
//   src/generator/site_sort.cpp        the sort of the run's sites
//   src/generator/output_list.cpp      the list of emitted segments
//   src/generator/topology_record.cpp  which input sites each segment and
//                                      bisector belongs to (graph library)
//   src/sweep/geometry.cpp             bisectors, predicates, site references
//   src/sweep/beach_line.cpp           the beach line, its hash and search
//   src/sweep/beach_tree.cpp           the skip tree over the beach line
//   src/sweep/breakpoint_bounds.cpp    proven facts about breakpoints
//   src/sweep/event_queue.cpp          the circle-event queue
//   src/sweep/clipping.cpp             bisector completion and clipping
//   src/sweep/sweep_driver.cpp         the sweep's main loop
//
// This type is internal: it is compiled with hidden visibility and never
// leaves the shared library. Its members are public so that white-box tests
// can reach pools, tables and the output list directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "records.h"

namespace vor {

// Three-way order of sites: by y, then by x, under the library's NaN rule.
int32_t compareSites(const Site *a, const Site *b);

// When a run keeps the beach line's skip tree. Every policy gives the same
// output; only the time differs.
enum class SkipPolicy { WhenEarned, Always, Never };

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

    // Pools, registry and allocation (node_pool.cpp).
    void poolInit(NodePool &pool, int32_t nodeSize);
    void *poolTake(NodePool &pool);
    void poolGive(void *node, NodePool &pool);
    void *trackedAlloc(std::size_t byteCount);
    void releaseRunMemory();
    void *heapAllocate(std::size_t byteCount);
    void heapRelease(void *block);
    void failAllocationNumber(int32_t k);

    // Geometry (geometry.cpp).
    Bisector *bisectSites(Site *s1, Site *s2);
    Site *intersectHalfEdges(HalfEdge *he1, HalfEdge *he2);
    bool isRightOf(const HalfEdge *he, const Site *p) const;
    float siteDistance(const Site *s1, const Site *s2) const;
    void addRef(Site *s);
    void releaseRef(Site *s);

    // Beach line (beach_line.cpp).
    bool beachInit();
    HalfEdge *halfEdgeCreate(Bisector *bisector, int8_t side);
    void beachInsertAfter(HalfEdge *lb, HalfEdge *he);
    HalfEdge *beachHashGet(int32_t b);
    HalfEdge *beachLeftBound(const Site *p);
    void beachDelete(HalfEdge *he);

    // Skip tree (beach_tree.cpp): proven skips for long searches.
    void treeBuild(double height);
    void treeKeepOrLetGo(int32_t steps, double height);
    void treeRelease();
    void treeAttach(HalfEdge *he);
    void treeDetach(HalfEdge *he);
    void treeSetArc(HalfEdge *a, HalfEdge *b);
    void treeRefresh(HalfEdge *he);
    void treeRefreshUp(HalfEdge *a, HalfEdge *b);
    void treeRotateUp(HalfEdge *he);
    bool treeNodeInit(HalfEdge *he);
    HalfEdge *treeSkip(HalfEdge *from, const Site *p, int dir);

    HalfEdge *rightNeighbour(const HalfEdge *he) const;
    HalfEdge *leftNeighbour(const HalfEdge *he) const;
    Site *leftRegion(const HalfEdge *he) const;
    Site *rightRegion(const HalfEdge *he) const;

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

    // Beach line.
    HashSlot *beachHash = nullptr;
    NodePool halfEdgePool{};
    HalfEdge *leftEnd = nullptr;
    HalfEdge *rightEnd = nullptr;
    int32_t beachHashSize = 0;
    uint64_t halfEdgeStamp = 0;
    // The skip tree: for runs of finite sites only, built and kept while
    // searches are long (beach_line.cpp); tests and benchmarks may keep it
    // from the first search or never build it. beachHeight is the sweep's
    // height at the current event.
    SkipPolicy skipPolicy = SkipPolicy::WhenEarned;
    int64_t windowSearches = 0;
    int64_t windowSteps = 0;
    int64_t walkedSinceTree = 0;
    int32_t treeFailures = 0;
    int64_t treeSkipped = 0;
    int64_t treeChanges = 0;
    int64_t lineLength = 0;  // half-edges on the line
    bool skipsAllowed = false;
    float skipYMax = 0;    // the run's highest site: no search is above it
    float skipAbsMax = 0;  // the run's largest |x| or |y|
    bool treeActive = false;
    HalfEdge *treeRoot = nullptr;
    NodePool skipPool{};
    double beachHeight = 0;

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

    // Chunk registry. The sentinel is part of the generator, so the
    // registry can never be left without one by a failed allocation.
    ChunkRecord chunkSentinel{};
    ChunkRecord *chunkListHead = nullptr;
    ChunkRecord *chunkListTail = nullptr;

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
    bool recordTopology = false;
    int32_t *siteOrder = nullptr;
    int32_t *segmentSites = nullptr;
    int32_t segmentSiteCount = 0;
    int32_t *bisectorSites = nullptr;
    int32_t bisectorSiteCount = 0;
    int32_t *firstCopy = nullptr;

    // Allocation accounting. Every heap allocation of a run is numbered from
    // 1; tests make allocation number `failingAllocation` fail. Any failed
    // allocation sets `allocationFailed`, after which the sweep abandons the
    // run rather than go on with a missing record.
    int32_t allocationCount = 0;
    int32_t failingAllocation = 0;
    bool allocationFailed = false;
};

}  // namespace vor
