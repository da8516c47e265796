// Fortune's sweep over the sorted sites of one run.
//
// In:   the generator's sorted site array, bounds, table sizes, clip box and
//       minimum site distance, as generate() leaves them.
// Out:  clipped segments pushed on the generator's output list. A bisector
//       that no circle event ends is emitted once for each of its half-edges
//       still on the beach line (so the edge of two lone sites comes out
//       twice); zero-length segments are emitted like any other.
// Cost: O(n log n) for scattered sites: a radix sort, O(n) events, each a
//       few O(log q) operations on the event heap (q queued events), and one
//       beach-line search per site, a walk from the half-edge that its x
//       strip remembers. Where searches grow long, a skip tree lets them
//       pass, in O(log n), the stretches whose answers are proven, and walk
//       the rest as before, so the bits are the walk's: sites on vertical
//       lines (exact or jittered by ulps) or on a horizontal line cost about
//       O(n log n). Inputs whose long walks cross crowded near-vertical
//       bisectors in no proven order (circles, parabolas, a diagonal line,
//       thin strips, sites spread over many orders of magnitude) still walk
//       there and cost up to O(n^2). A NaN priority sends the queue back to
//       bucket lists walked from their heads.
// Degenerate input: a site that repeats the coordinates of another enters
//       the sweep once; the rest of its copies add nothing. Collinear sites
//       give parallel bisectors and no circle event. NaN and infinite
//       coordinates flow through the arithmetic under the library's NaN
//       comparison rule; every loop stays bounded and no table index leaves
//       its table.
// Memory: every record comes from a node pool, half-edges go back to theirs
//       as they leave the line, segments are kept in blocks; about 73 bytes
//       per site at the peak for scattered sites. Any allocation that fails
//       abandons the run: all of its memory and every segment already
//       emitted are released, so a call never reports part of a diagram as
//       a whole one. The failure is the run memory's and sticky, and the
//       loop reads it one way: right after every step that makes a record
//       (a bisector, a half-edge, a vertex and its event), before anything
//       uses it, and at the top of every pass for what the other steps
//       allocate (segments, the topology record, the skip tree).
#include "diagram_generator.h"
#include "geometry.h"
#include "numerics.h"

namespace vor {

bool DiagramGenerator::abandonRun() {
    releaseRunMemory();
    releaseOutput();
    return false;
}

Bisector *DiagramGenerator::bisectSites(Site *lower, Site *upper) {
    Bisector *e = records.bisector(lower, upper);
    if (e != nullptr && settings.recordTopology) topology.recordBisectorSites(e);
    return e;
}

// Where the bisectors of left and right (neighbours on the line) meet, the
// arc between them vanishes: that circle event replaces the one queued on
// left, its priority the vertex's distance from site (one of the arc's
// sites) above the vertex. A half-edge just made has no event to replace.
void DiagramGenerator::queueCircleEvent(HalfEdge *left, HalfEdge *right, const Site *site) {
    float x, y;
    if (!circleVertex(left, right, x, y)) return;
    Site *p = records.vertex(x, y);
    if (p == nullptr) return;  // out of memory, which the run's memory keeps
    queueRemove(left);
    queueInsert(left, p, siteDistance(p, site));
}

bool DiagramGenerator::runSweep() {
    queue.queueInit(memory, QueueSetup{sqrtSiteCount, yMin, deltaY});
    if (memory.failed()) return abandonRun();
    bottomSite = nextSite();
    beach.beachInit(memory, BeachSetup{sites, siteCount, sqrtSiteCount, xMin, deltaX, bottomSite,
                                       settings.skipPolicy});
    if (memory.failed()) return abandonRun();
    Site *pendingSite = nextSite();
    QueuePoint queueMin{};
    // Coordinates of the last site that entered the beach line, kept by
    // value: its record may be recycled as a vertex later in the run.
    float lastX = bottomSite != nullptr ? bottomSite->x : 0.0f;
    float lastY = bottomSite != nullptr ? bottomSite->y : 0.0f;
    const Site *lastEntered = bottomSite;
    if (settings.recordTopology && bottomSite != nullptr) topology.recordSiteEntry(bottomSite, bottomSite);

    for (;;) {
        if (memory.failed()) return abandonRun();
        const bool haveEvent = !queue.queueEmpty();
        if (haveEvent) queueMin = queue.queueMinPoint();

        if (pendingSite != nullptr &&
            (!haveEvent || lessOrNan(pendingSite->y, queueMin.y) ||
             (equalOrNan(pendingSite->y, queueMin.y) && lessOrNan(pendingSite->x, queueMin.x)))) {
            // Site event: split the arc that the new site falls on.
            Site *s = pendingSite;
            pendingSite = nextSite();
            // A repeat of the site before it (sorted order makes repeats
            // adjacent) would add a NaN bisector whose NaN circle events
            // hold back every later event; the repeat adds no edge, so it
            // is left out.
            if (s->x == lastX && s->y == lastY) {
                if (settings.recordTopology) topology.recordSiteEntry(s, lastEntered);
                continue;
            }
            lastX = s->x;
            lastY = s->y;
            lastEntered = s;
            beach.setHeight(s->y);
            HalfEdge *lb = beach.beachLeftBound(s);
            HalfEdge *rb = beach.rightNeighbour(lb);
            Site *bot = beach.rightRegion(lb);
            Bisector *e = bisectSites(bot, s);
            if (memory.failed()) return abandonRun();
            HalfEdge *h1 = beach.halfEdgeCreate(e, SIDE_LEFT);
            if (memory.failed()) return abandonRun();
            beach.beachInsertAfter(lb, h1);
            queueCircleEvent(lb, h1, s);
            if (memory.failed()) return abandonRun();
            HalfEdge *h2 = beach.halfEdgeCreate(e, SIDE_RIGHT);
            if (memory.failed()) return abandonRun();
            beach.beachInsertAfter(h1, h2);
            queueCircleEvent(h2, rb, s);
            if (pendingSite == nullptr) beach.lastSiteEntered();
        } else if (haveEvent) {
            // Circle event: the arc between lb and its right neighbour vanishes.
            beach.setHeight(queueMin.y);
            HalfEdge *lb = queue.queueExtractMin();
            Site *v = lb->vertex;
            HalfEdge *llb = beach.leftNeighbour(lb);
            HalfEdge *rb = beach.rightNeighbour(lb);
            HalfEdge *rrb = beach.rightNeighbour(rb);
            Site *bot = beach.leftRegion(lb);
            Site *top = beach.rightRegion(rb);
            setEndpoint(lb->bisector, lb->side, v);
            setEndpoint(rb->bisector, rb->side, v);
            beach.beachDelete(lb);
            queueRemove(rb);
            beach.beachDelete(rb);
            int8_t side = SIDE_LEFT;
            if (bot->y > top->y) {
                Site *swap = bot;
                bot = top;
                top = swap;
                side = SIDE_RIGHT;
            }
            Bisector *e = bisectSites(bot, top);
            if (memory.failed()) return abandonRun();
            HalfEdge *h = beach.halfEdgeCreate(e, side);
            if (memory.failed()) return abandonRun();
            beach.beachInsertAfter(llb, h);
            setEndpoint(e, 1 - side, v);
            records.releaseRef(v);
            queueCircleEvent(llb, h, bot);
            if (memory.failed()) return abandonRun();
            queueCircleEvent(h, rrb, bot);
        } else {
            break;
        }
    }

    for (HalfEdge *h = beach.rightNeighbour(beach.leftSentinel()); h != beach.rightSentinel();
         h = beach.rightNeighbour(h))
        clipBisector(h->bisector);
    if (memory.failed()) return abandonRun();
    releaseRunMemory();
    return true;
}

}  // namespace vor
