/*
 * Hands out vertex and bisector records from two node pools, which startRun() must set up first,
 * and recycles sites by reference count.
 */
#include "sweep_records.h"

#include "geometry.h"

namespace vor {

void SweepRecords::startRun() {
    memory.poolInit(sitePool, sizeof(Site));
    memory.poolInit(bisectorPool, sizeof(Bisector));
}

Bisector *SweepRecords::bisector(Site *lower, Site *upper) {
    auto *e = static_cast<Bisector *>(memory.poolTake(bisectorPool));
    if (e == nullptr) return nullptr;
    e->region[0] = lower;
    e->region[1] = upper;
    // Counted here so that neither site is recycled while this bisector names it; completed()
    // drops both references.
    addRef(lower);
    addRef(upper);
    e->endpoint[SIDE_LEFT] = nullptr;
    e->endpoint[SIDE_RIGHT] = nullptr;
    const BisectorLine line = bisectorOf(*lower, *upper);
    e->a = line.a;
    e->b = line.b;
    e->c = line.c;
    return e;
}

Site *SweepRecords::vertex(float x, float y) {
    auto *v = static_cast<Site *>(memory.poolTake(sitePool));
    if (v == nullptr) return nullptr;
    v->x = x;
    v->y = y;
    // The holder must call addRef first, since a record goes back when a release brings its count
    // to zero.
    v->refCount = 0;
    return v;
}

void SweepRecords::completed(Bisector *e) {
    releaseRef(e->region[0]);
    releaseRef(e->region[1]);
    memory.poolGive(e, bisectorPool);
}

}  // namespace vor
