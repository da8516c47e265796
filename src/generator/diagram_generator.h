// DiagramGenerator: all state of one Voronoi computation.
//
// The member functions live in the files of the subsystem that owns them:
//   src/generator/diagram_generator.cpp construction, generate, site order
//   src/generator/site_sort.cpp        the sort of the run's sites
//   src/sweep/geometry.cpp             bisectors, predicates, site references
//   src/sweep/clipping.cpp             bisector completion and clipping
//   src/sweep/sweep_driver.cpp         the sweep's main loop
//
// Owners of their own, joined by the sweep driver: the run's memory
// (run_memory.h), the list of emitted segments (output_list.h), the record
// of which input sites each segment and bisector belongs to, for the graph
// library (topology_record.h), the beach line (src/sweep/beach_line.h) and
// the circle-event queue (src/sweep/event_queue.h).
//
// This type is internal: it is compiled with hidden visibility and never
// leaves the shared library. Its members are public so that white-box tests
// can reach the tables directly; the owners keep their state to themselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "beach_line.h"
#include "event_queue.h"
#include "output_list.h"
#include "records.h"
#include "run_memory.h"
#include "topology_record.h"

namespace vor {

class DiagramGenerator {
public:
    DiagramGenerator();
    // A run that allocates through its caller's allocator, which outlives it.
    explicit DiagramGenerator(Allocator &memory);
    ~DiagramGenerator();
    DiagramGenerator(const DiagramGenerator &) = delete;
    DiagramGenerator &operator=(const DiagramGenerator &) = delete;

    // Run set-up and the site stream (diagram_generator.cpp).
    bool generate(const float *siteX, const float *siteY, int32_t numSites,
                  float borderX1, float borderX2, float borderY1,
                  float borderY2, float minDistance);
    Site *nextSite();
    // The segments and the topology record, which outlive the run.
    void releaseOutput();

    // Geometry (geometry.cpp): the pooled records around the pure
    // constructions of geometry.h. Both return null only when memory ran
    // out, which memory.failed() then says too.
    Bisector *bisectSites(Site *s1, Site *s2);
    Site *newVertex(float x, float y);
    float siteDistance(const Site *s1, const Site *s2) const;
    void addRef(Site *s);
    void releaseRef(Site *s);

    // A queued circle event holds a reference to its vertex: these queue
    // and cancel events with the reference taken and given back.
    void queueInsert(HalfEdge *h, Site *v, float d) {
        addRef(v);
        if (!queue.queueInsert(h, v, d)) releaseRef(v);
    }
    void queueRemove(HalfEdge *h) {
        if (Site *v = queue.queueRemove(h)) releaseRef(v);
    }

    // Completion and clipping (clipping.cpp).
    void setEndpoint(Bisector *e, int32_t side, Site *v);
    void clipBisector(const Bisector *e);

    // The sweep (sweep_driver.cpp).
    bool runSweep();
    void queueCircleEvent(HalfEdge *left, HalfEdge *right, const Site *site);
    bool abandonRun();
    void releaseRunMemory();

    RunMemory memory;
    OutputList output{memory};
    // Kept only when recordTopology is set before generate().
    TopologyRecord topology{memory};
    BeachLine beach;
    EventQueue queue;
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

    // Clip rectangle.
    float borderMinX = 0;
    float borderMaxX = 0;
    float borderMinY = 0;
    float borderMaxY = 0;

    // Segments of sites closer than this are not emitted.
    float minSiteDistance = 0;

    // With recordTopology on and emitSegments off, the run records only the
    // topology: nothing is clipped and no segment is kept.
    bool recordTopology = false;
    bool emitSegments = true;
};

}  // namespace vor
