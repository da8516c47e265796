// A generator's segments as its output list reads them back (newest first),
// and the bitwise comparison of two such lists.
#pragma once

#include <cstring>
#include <vector>

#include "diagram_generator.h"

namespace vor {

// Segment (clipping.h) is the clipper's own record of one.
inline std::vector<Segment> segmentsOf(DiagramGenerator &g) {
    std::vector<Segment> out;
    Segment s;
    g.outputList().resetSegmentIterator();
    while (g.outputList().nextSegment(s.x1, s.y1, s.x2, s.y2)) out.push_back(s);
    return out;
}

inline bool sameBits(const std::vector<Segment> &a, const std::vector<Segment> &b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Segment)) == 0);
}

}  // namespace vor
