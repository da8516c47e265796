// A bisector's piece inside the caller's box, as a function of the bisector
// record alone.
#pragma once

#include "records.h"

namespace vor {

struct ClipBox {
    float minX;
    float maxX;
    float minY;
    float maxY;
};

struct Segment {
    float x1;
    float y1;
    float x2;
    float y2;
};

// The piece of bisector e between its ends (an open end reaches the box's
// border), clipped to box: first along the clip axis (y for a line with
// a == 1 or a NaN a, x otherwise), then across it. The segment runs from
// the left end to the right one, except on a line with a == 1 and b >= 0,
// where it runs from the right end. False, and segment untouched, when
// minDistance exceeds the distance of e's two sites (closerThan) or when
// the piece lies wholly beyond one border across the clip axis. A piece
// wholly beyond a border along the clip axis is clamped onto that border,
// a segment of zero length.
bool clipToBox(const Bisector &e, const ClipBox &box, float minDistance, Segment &segment);

}  // namespace vor
