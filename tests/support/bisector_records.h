// Bisector records made as the sweep makes them, held by the test itself, so
// that the beach line and the right-of arithmetic can be driven without a
// run around them.
#pragma once

#include <deque>

#include "geometry.h"
#include "records.h"

namespace vor {

// The bisector of lower and upper as the sweep stores it: lower in
// region[0], upper in region[1], both ends open, the line of bisectorOf.
// It counts no references: the caller keeps both sites alive.
inline Bisector bisectorRecord(Site *lower, Site *upper) {
    const BisectorLine line = bisectorOf(*lower, *upper);
    Bisector e{};
    e.region[0] = lower;
    e.region[1] = upper;
    e.endpoint[SIDE_LEFT] = nullptr;
    e.endpoint[SIDE_RIGHT] = nullptr;
    e.a = line.a;
    e.b = line.b;
    e.c = line.c;
    return e;
}

// Records that keep their addresses while more are made, for half-edges on
// a beach line to point at.
class BisectorRecords {
public:
    Bisector *make(Site *lower, Site *upper) {
        return &records.emplace_back(bisectorRecord(lower, upper));
    }

private:
    std::deque<Bisector> records;
};

}  // namespace vor
