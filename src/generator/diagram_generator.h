// DiagramGenerator: one Voronoi computation, the sweep driver that joins
// the run's owners.
//
// Its face is a run: settings, generate(), and the owners that hold what a
// run leaves behind (the segments, the topology record) and the memory it
// allocated through. The rest is private. Its member functions live in the
// files of the step they take:
//   src/generator/diagram_generator.cpp construction, generate, site order
//   src/sweep/clipping.cpp             bisector completion and clipping
//   src/sweep/sweep_driver.cpp         the sweep's main loop
//
// The owners, each with its own state behind a narrow face: the run's
// memory (run_memory.h), the sort of the sites (site_sort.h), the pooled
// vertices and bisectors (src/sweep/sweep_records.h), the list of emitted
// segments (output_list.h), the record of which input sites each
// segment and bisector belongs to, for the graph library
// (topology_record.h), the beach line (src/sweep/beach_line.h) and the
// circle-event queue (src/sweep/event_queue.h); the geometry and the
// clipping are plain functions (src/sweep/geometry.h, clipping.h).
//
// This type is internal: it is compiled with hidden visibility and never
// leaves the shared library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "beach_line.h"
#include "clipping.h"
#include "event_queue.h"
#include "output_list.h"
#include "records.h"
#include "run_memory.h"
#include "sweep_records.h"
#include "topology_record.h"

namespace vor {

// What a run records beside its segments, and how its searches go.
struct RunSettings {
    // Which input sites each segment and bisector belongs to, and the copy
    // of each site that entered the sweep (topologyRecord()).
    bool recordTopology = false;
    // Off, with the record on: the run records only the topology; nothing
    // is clipped and no segment is kept.
    bool emitSegments = true;
    // Tests and benchmarks may keep the beach line's skip tree from the
    // first search or never build it; the output is the same.
    SkipPolicy skipPolicy = SkipPolicy::WhenEarned;
};

// The bounds of a run's sites, under the library's NaN rule.
struct SiteBounds {
    float xMin, xMax, yMin, yMax;
    float deltaX, deltaY;
};

class DiagramGenerator {
public:
    DiagramGenerator();
    // A run that allocates through its caller's allocator, which outlives it.
    explicit DiagramGenerator(Allocator &memory);
    ~DiagramGenerator();
    DiagramGenerator(const DiagramGenerator &) = delete;
    DiagramGenerator &operator=(const DiagramGenerator &) = delete;

    // Read by generate().
    RunSettings settings;

    // One run over the sites, clipped to the box (its corners in either
    // order); sites closer than minDistance lose their common edge.
    // Whatever a previous run left is released first. False, with nothing
    // kept, for a negative count or when the run's memory fails.
    bool generate(const float *siteX, const float *siteY, int32_t numSites,
                  float borderX1, float borderX2, float borderY1,
                  float borderY2, float minDistance);

    // What the last run left, until the next one or releaseOutput().
    OutputList &outputList() { return output; }
    TopologyRecord &topologyRecord() { return topology; }
    SiteBounds siteBounds() const { return {xMin, xMax, yMin, yMax, deltaX, deltaY}; }
    // The memory the runs allocate through: its failure and numbering.
    RunMemory &runMemory() { return memory; }
    // The segments and the topology record, which outlive the run.
    void releaseOutput();

private:
    // The site stream, in sweep order (diagram_generator.cpp).
    Site *nextSite();

    // A new bisector, named in the topology record when the run keeps one;
    // null only when the run's memory fails (sweep_driver.cpp).
    Bisector *bisectSites(Site *lower, Site *upper);

    // A queued circle event holds a reference to its vertex: these queue
    // and cancel events with the reference taken and given back.
    void queueInsert(HalfEdge *h, Site *v, float d) {
        records.addRef(v);
        if (!queue.queueInsert(h, v, d)) records.releaseRef(v);
    }
    void queueRemove(HalfEdge *h) {
        if (Site *v = queue.queueRemove(h)) records.releaseRef(v);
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
    // Kept only when settings.recordTopology is set.
    TopologyRecord topology{memory};
    SweepRecords records{memory};
    BeachLine beach;
    EventQueue queue;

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
    Site *bottomSite = nullptr;

    // The box the segments are clipped to, and the distance below which two
    // sites lose their common edge.
    ClipBox clipBox{};
    float minSiteDistance = 0;
};

}  // namespace vor
