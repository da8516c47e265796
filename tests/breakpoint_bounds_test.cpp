// The skip tree's proofs one by one, against breakpoints computed in long
// double on seeded random and crowded cases: whatever a bound claims must
// hold (it may decline to claim anything).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "breakpoint_bounds.h"
#include "diagram_generator.h"

namespace {

struct Rng {
    uint64_t state;
    uint64_t next() {
        state += 0x9e3779b97f4a7c15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) / 9007199254740992.0; }
    float near(float x, int ulps) {
        const int k = int(next() % uint64_t(2 * ulps + 1)) - ulps;
        for (int i = 0; i < (k < 0 ? -k : k); ++i)
            x = std::nextafter(x, k < 0 ? -INFINITY : INFINITY);
        return x;
    }
};

// The breakpoint in long double: a root of H (breakpoint_bounds.h).
long double breakpoint(const vor::Site &l, const vor::Site &u, int8_t side, long double L) {
    const long double dyl = (long double)u.y - l.y;
    const long double su = L - u.y, sl = L - l.y;
    const long double w = (long double)u.x - l.x;
    const long double c = su * (w * w + dyl * sl);
    const long double disc = std::sqrt(w * su * w * su + dyl * c);
    const long double r1 = (w * su - disc) / dyl, r2 = (w * su + disc) / dyl;
    return (long double)u.x + (side == vor::SIDE_LEFT ? std::fmin(r1, r2) : std::fmax(r1, r2));
}

// Its rounding in long double, generously.
long double slack(const vor::Site &l, const vor::Site &u, long double L, long double x) {
    return 1e-15L * (std::fabs(x) + std::fabs(l.x) + std::fabs(u.x) + std::fabs(l.y) +
                     std::fabs(u.y) + std::fabs(L) + 1);
}

// A pair of sites (l below u) of one of several shapes, and a height above u.
struct Case {
    vor::Site l, u;
    double L;
};

Case makeCase(Rng &rng, int shape) {
    Case c{};
    const float x0 = 500.0f;
    switch (shape) {
        case 0:  // scattered
            c.l = {float(rng.unit() * 1000), float(rng.unit() * 1000), 0};
            c.u = {float(rng.unit() * 1000), float(rng.unit() * 1000), 0};
            break;
        case 1:  // a vertical line jittered by ulps
            c.l = {rng.near(x0, 2), float(rng.unit() * 1000), 0};
            c.u = {rng.near(x0, 2), float(rng.unit() * 1000), 0};
            break;
        case 2:  // close in y, far in x
            c.l = {float(rng.unit() * 1000), 500.0f, 0};
            c.u = {float(rng.unit() * 1000), rng.near(500.0f, 3), 0};
            break;
        default:  // large coordinates
            c.l = {rng.near(2147483648.0f, 2), float(rng.unit() * 1e9), 0};
            c.u = {rng.near(2147483648.0f, 2), float(rng.unit() * 1e9), 0};
            break;
    }
    if (c.l.y > c.u.y) std::swap(c.l, c.u);
    const double span = std::fabs(double(c.u.y) - c.l.y) + 1e-3;
    const double k = rng.unit();
    c.L = c.u.y + (k < 0.3 ? k * 1e-6 * span : k < 0.6 ? k * span : k * 100 * span);
    if (rng.next() % 8 == 0) c.L = c.u.y;
    return c;
}

TEST(BreakpointBounds, ClaimsAboutABreakpointHold) {
    Rng rng{1};
    int claims = 0;
    for (int round = 0; round < 200000; ++round) {
        const Case c = makeCase(rng, round % 4);
        if (!(c.l.y < c.u.y)) continue;
        vor::Site l = c.l, u = c.u;
        vor::Bisector e{};
        e.region[0] = &l;
        e.region[1] = &u;
        for (int8_t side : {vor::SIDE_LEFT, vor::SIDE_RIGHT}) {
            const long double bp = c.L == double(u.y) ? (long double)u.x : breakpoint(l, u, side, c.L);
            // Probes near the breakpoint, at u.x and far away.
            const double spread = std::fabs(double(bp) - u.x) + 1e-6;
            const double probes[] = {double(bp), double(bp) + spread * 1e-9, double(bp) - spread * 1e-9,
                                     double(bp) + spread * (rng.unit() - 0.5), double(u.x),
                                     double(u.x) + 1e3 * (rng.unit() - 0.5)};
            for (double x : probes) {
                const long double tol = slack(l, u, c.L, x);
                if (vor::breakpointBelow(&e, side, x, c.L)) {
                    ++claims;
                    ASSERT_LT(bp, x + tol) << "round " << round << " side " << int(side);
                }
                if (vor::breakpointAbove(&e, side, x, c.L)) {
                    ++claims;
                    ASSERT_GT(bp, x - tol) << "round " << round << " side " << int(side);
                }
            }
        }
    }
    EXPECT_GT(claims, 100000);  // the bounds decide most probes
}

// Two half-edges sharing the arc of s: wherever an order is claimed up to a
// height, the breakpoints are in order at heights up to it.
TEST(BreakpointBounds, ClaimedOrderHoldsUpToItsHeight) {
    Rng rng{2};
    int claims = 0;
    for (int round = 0; round < 100000; ++round) {
        vor::Site sites[3];
        for (vor::Site &s : sites) {
            const bool line = round % 3 == 1;
            s = {line ? rng.near(500.0f, 2) : float(rng.unit() * 1000), float(rng.unit() * 1000), 0};
        }
        // Half-edge a between l and s, b between s and r, with sides and
        // upper sites as the sweep makes them.
        vor::Site &l = sites[0], &s = sites[1], &r = sites[2];
        if (l.y == s.y || s.y == r.y) continue;
        vor::Bisector ea{}, eb{};
        const int8_t sideA = l.y < s.y ? vor::SIDE_LEFT : vor::SIDE_RIGHT;
        ea.region[0] = l.y < s.y ? &l : &s;
        ea.region[1] = l.y < s.y ? &s : &l;
        const int8_t sideB = s.y < r.y ? vor::SIDE_LEFT : vor::SIDE_RIGHT;
        eb.region[0] = s.y < r.y ? &s : &r;
        eb.region[1] = s.y < r.y ? &r : &s;
        const double top = std::fmax(std::fmax(l.y, s.y), r.y);
        const double L0 = top + (rng.unit() < 0.5 ? rng.unit() * 10 : rng.unit() * 1000);
        const double until = vor::orderedUntil(&ea, sideA, &eb, sideB, L0);
        if (!(until > L0)) continue;
        ++claims;
        const double end = std::isinf(until) ? L0 + 1e5 : until;
        for (int k = 0; k <= 8; ++k) {
            const double L = L0 + (end - L0) * k / 8.0 * (k == 8 ? (1 - 1e-9) : 1);
            const long double a = breakpoint(*ea.region[0], *ea.region[1], sideA, L);
            const long double b = breakpoint(*eb.region[0], *eb.region[1], sideB, L);
            ASSERT_LE(a, b + slack(l, r, L, a)) << "round " << round << " height " << L;
        }
    }
    EXPECT_GT(claims, 1000);
}

// Outside the band, the computed right-of answer of a near-horizontal
// half-edge is the exact side of its breakpoint.
TEST(BreakpointBounds, RightOfAnswersOutsideTheBandAreExact) {
    Rng rng{3};
    vor::DiagramGenerator g;
    g.sqrtSiteCount = 64;
    g.poolInit(g.bisectorPool, sizeof(vor::Bisector));
    int checked = 0;
    for (int round = 0; round < 300000; ++round) {
        Case c = makeCase(rng, round % 4);
        if (!(c.l.y < c.u.y)) continue;
        vor::Site l = c.l, u = c.u;
        vor::Bisector *e = g.bisectSites(&l, &u);
        ASSERT_NE(e, nullptr);
        const vor::RightOfBounds b = vor::rightOfBounds(e);
        if (!b.valid) continue;
        for (int8_t side : {vor::SIDE_LEFT, vor::SIDE_RIGHT}) {
            vor::HalfEdge he{};
            he.bisector = e;
            he.side = side;
            const float py = float(std::fmax(c.L, b.freshBelow));
            if (!(py >= b.freshBelow)) continue;
            const long double bp = breakpoint(l, u, side, py);
            const double band = vor::rightOfBand(0, py, b.errorStatic, b.errorSlope, u.x, u.x, u.y, u.y);
            if (!std::isfinite(band)) continue;
            for (int k = 0; k < 4; ++k) {
                const double off = (band + std::fabs(double(bp)) * 1e-12) * (1 + rng.unit() * (k + 1) * 3);
                const float px = float(double(bp) + (k % 2 ? off : -off));
                // the band was computed for p.x = 0; recompute for this p.x
                const double bandHere = vor::rightOfBand(px, py, b.errorStatic, b.errorSlope, u.x, u.x, u.y, u.y);
                if (!(std::fabs((long double)px - bp) > bandHere + slack(l, u, py, px))) continue;
                const vor::Site p{px, py, 0};
                ++checked;
                ASSERT_EQ(g.isRightOf(&he, &p), (long double)px > bp)
                    << "round " << round << " side " << int(side) << " p " << px << "," << py;
            }
        }
        g.poolGive(e, g.bisectorPool);
    }
    EXPECT_GT(checked, 10000);
}

}  // namespace
