// The exact order of two sites by distance from a query, on ties and
// near-ties that rounded distances cannot settle, at every scale of the
// coordinates, and against plain double arithmetic where that is exact.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "distance_order.h"
#include "support/test_rng.h"

namespace vor {
namespace {

struct Order {
    const char *name;
    double qx, qy;
    float ax, ay, bx, by;
    int expected;  // -1: a strictly nearer, 1: b strictly nearer, 0: a tie
};

TEST(GraphDistanceOrder, TiesAndNearTies) {
    const double above = std::nextafter(0.5, 1.0), below = std::nextafter(0.5, 0.0);
    const double tiny = 0x1p-1074, big = 1e300;
    const float sub = 0x1p-149f;
    const Order orders[] = {
        {"midpoint", 0.5, 0, 0, 0, 1, 0, 0},
        {"one ulp past the midpoint", above, 0, 0, 0, 1, 0, 1},
        {"one ulp before the midpoint", below, 0, 0, 0, 1, 0, -1},
        {"one ulp off a bisector far up it", std::nextafter(2.0, 3.0), 1e10, 1, 0, 3, 0, 1},
        {"the same, on it", 2.0, 1e10, 1, 0, 3, 0, 0},
        {"FLT_MAX apart, the query a subnormal off the middle", tiny, 0, FLT_MAX, 0, -FLT_MAX,
         0, -1},
        {"the same, the other side", -tiny, 0, FLT_MAX, 0, -FLT_MAX, 0, 1},
        {"FLT_MAX apart, the query far up the bisector", 0, big, FLT_MAX, 0, -FLT_MAX, 0, 0},
        {"the query at 1e308", 1e308, 5, FLT_MAX, 0, -FLT_MAX, 0, -1},
        {"the query at DBL_MAX on the diagonal", DBL_MAX, DBL_MAX, 1, 0, 0, 1, 0},
        {"the query at DBL_MAX one ulp below the diagonal", DBL_MAX,
         std::nextafter(DBL_MAX, 0.0), 1, 0, 0, 1, -1},
        {"subnormal sites, the query on their bisector", 1e-300, 1e-300, sub, 0, 0, sub, 0},
        {"subnormal sites, the query one ulp off it", 1e-300, std::nextafter(1e-300, 0.0), sub,
         0, 0, sub, -1},
        {"a query on a site", 0.25, 0.75, 0.25f, 0.75f, 0.25f, std::nextafter(0.75f, 1.0f), -1},
        {"one site twice", 3, 4, 1, 1, 1, 1, 0},
    };
    for (const Order &o : orders) {
        EXPECT_EQ(compareDistances(o.qx, o.qy, o.ax, o.ay, o.bx, o.by), o.expected) << o.name;
        EXPECT_EQ(compareDistances(o.qx, o.qy, o.bx, o.by, o.ax, o.ay), -o.expected) << o.name;
    }
}

TEST(GraphDistanceOrder, TowardsInfinity) {
    const double inf = INFINITY;
    const Order orders[] = {
        {"+inf in x: the larger x", inf, 0, 1, 5, 2, 100, 1},
        {"+inf in x, equal x: the nearer in y", inf, 3, 2, 0, 2, 5, 1},
        {"-inf in x: the smaller x", -inf, 0, 1, 0, 2, 0, -1},
        {"-inf in y: the smaller y", 0, -inf, 0, -1, 0, 1, -1},
        {"+inf in y, equal y: the nearer in x", 10, inf, 9, 1, 12, 1, -1},
        {"both: the larger x + y", inf, inf, 1, 2, 2, 2, 1},
        {"both, equal x + y and |p|: a tie", inf, inf, 1, 2, 2, 1, 0},
        {"both, equal x + y: the nearer the origin", inf, -inf, 3, 1, 2, 0, 1},
        {"both: x + y beyond a double's precision", inf, inf, FLT_MAX, -FLT_MAX, 0, 0x1p-149f,
         1},
    };
    for (const Order &o : orders) {
        EXPECT_EQ(compareTowardsInfinity(o.qx, o.qy, o.ax, o.ay, o.bx, o.by), o.expected)
            << o.name;
        EXPECT_EQ(compareTowardsInfinity(o.qx, o.qy, o.bx, o.by, o.ax, o.ay), -o.expected)
            << o.name;
    }
}

// Small integers times a power of two: every squared distance and their
// difference are exact in double, so plain arithmetic is the oracle, and
// the filter meets many exact ties.
TEST(GraphDistanceOrder, MatchesExactDoublesAtEveryScale) {
    const int scales[] = {-149, -100, -30, 0, 30, 100};
    for (int scale : scales) {
        TestRng rng{uint64_t(scale + 1000)};
        for (int trial = 0; trial < 20000; ++trial) {
            auto coordinate = [&](int range) {
                return std::ldexp(double(int(rng.next() % uint64_t(2 * range + 1)) - range),
                                  scale);
            };
            const double qx = coordinate(40), qy = coordinate(40);
            const float ax = float(coordinate(20)), ay = float(coordinate(20));
            const float bx = float(coordinate(20)), by = float(coordinate(20));
            const double dx = std::ldexp(qx, -scale), dy = std::ldexp(qy, -scale);
            const double da = roundedDistance2(dx, dy, std::ldexp(ax, -scale),
                                               std::ldexp(ay, -scale));
            const double db = roundedDistance2(dx, dy, std::ldexp(bx, -scale),
                                               std::ldexp(by, -scale));
            const int expected = da < db ? -1 : da > db ? 1 : 0;
            ASSERT_EQ(compareDistances(qx, qy, ax, ay, bx, by), expected)
                << "scale " << scale << ", seed " << scale + 1000 << ", trial " << trial;
            const bool proven = provenNearer(roundedDistance2(qx, qy, ax, ay),
                                             roundedDistance2(qx, qy, bx, by));
            ASSERT_TRUE(!proven || expected == -1) << "scale " << scale << ", trial " << trial;
            const int filtered = roundedDifferenceSign(qx, qy, ax, ay, bx, by);
            ASSERT_TRUE(filtered == 0 || filtered == expected)
                << "scale " << scale << ", trial " << trial;
        }
    }
}

// Queries far from two sites: in random directions the rounded difference
// form settles nearly all (where squared distances, rounded, tie beyond
// 2^26 times the sites' spacing), and near their bisector, where it may
// not, it never goes against the exact order.
TEST(GraphDistanceOrder, DifferenceFormFarAway) {
    const uint64_t seed = 23;
    TestRng rng{seed};
    int settled = 0;
    const int trials = 20000;
    for (int trial = 0; trial < trials; ++trial) {
        const float ax = float(rng.unit()), ay = float(rng.unit());
        const float bx = float(rng.unit()), by = float(rng.unit());
        const double reach = std::ldexp(1.0, 30 + int(rng.next() % 400));
        const double angle = rng.unit() * 6.283185307179586;
        double qx = reach * std::cos(angle), qy = reach * std::sin(angle);
        const bool onBisector = trial % 2 == 1;
        if (onBisector) {
            // A point of the bisector sent far along it, then nudged.
            const double nudge = std::ldexp(rng.unit() - 0.5, int(rng.next() % 60) - 30);
            qx = (double(ax) + bx) / 2 - (double(by) - ay) * reach + nudge;
            qy = (double(ay) + by) / 2 + (double(bx) - ax) * reach;
        }
        const int exact = compareDistances(qx, qy, ax, ay, bx, by);
        const int filtered = roundedDifferenceSign(qx, qy, ax, ay, bx, by);
        ASSERT_TRUE(filtered == 0 || filtered == exact) << "seed " << seed << ", trial " << trial;
        if (!onBisector) settled += filtered != 0;
    }
    EXPECT_GT(settled, trials / 2 * 99 / 100) << "seed " << seed;
}

}  // namespace
}  // namespace vor
