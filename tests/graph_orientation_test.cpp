// The exact turn test of the cells' hull, on turns that a rounded cross
// product gets wrong: the error-free products break under a fused
// multiply-add contraction or extended precision, which this would catch.
#include <gtest/gtest.h>

#include "orientation.h"

namespace vor {
namespace {

struct Turn {
    const char *name;
    double ox, oy, ax, ay, bx, by;
    int expected;
};

TEST(GraphOrientation, TurnsThatRoundingCallsCollinear) {
    const double e = 0x1p-54, t = 0x1p-130;
    const Turn turns[] = {
        // A far side's dual point next to a neighbour's: (e - 1)(1 + e) + 1.
        {"tiny points beside a unit one", 1, -1, e, 0, 0, e, 1},
        {"the same, clockwise", 1, -1, 0, e, e, 0, -1},
        {"a point 2^-48 off a line", 0.5, 0.5, 12, 12, 24, 24 + 0x1p-48, 1},
        {"the same, below", 0.5, 0.5, 12, 12, 24, 24 - 0x1p-48, -1},
        {"collinear", 0.1, 0.1, 0.3, 0.3, 0.7, 0.7, 0},
        {"the same at 2^-130", 0x1p-131, 0x1p-131, 12 * t, 12 * t, 24 * t, (24 + 0x1p-48) * t, 1},
        {"a repeated point", 1, 2, 1, 2, 3, 4, 0},
    };
    for (const Turn &t : turns)
        EXPECT_EQ(orientation(t.ox, t.oy, t.ax, t.ay, t.bx, t.by), t.expected) << t.name;
}

}  // namespace
}  // namespace vor
