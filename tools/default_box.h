// The clip rectangle used when none is given: the sites' bounding box with
// a margin.
#pragma once

#include "records.h"

namespace vcli {

// The bounding box grown by 10 % of its extent on each side. An axis with
// no extent (one site, or all on a line) borrows the other axis' margin;
// with no extent at all the margin is 10 % of the largest coordinate
// magnitude, and at least 1. Every site lies strictly inside the result.
// No sites give the unit box around the origin.
Box defaultBox(const Sites &sites);

}  // namespace vcli
