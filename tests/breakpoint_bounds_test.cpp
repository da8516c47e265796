// The skip tree's proofs one by one, against breakpoints computed in long
// double on seeded random and crowded cases: whatever a bound claims must
// hold (it may decline to claim anything).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "breakpoint_bounds.h"
#include "predicates.h"
#include "support/bisector_records.h"
#include "support/test_rng.h"

namespace {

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

Case makeCase(TestRng &rng, int shape) {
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
    TestRng rng{1};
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
    TestRng rng{2};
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
    TestRng rng{3};
    int checked = 0;
    for (int round = 0; round < 300000; ++round) {
        Case c = makeCase(rng, round % 4);
        if (!(c.l.y < c.u.y)) continue;
        vor::Site l = c.l, u = c.u;
        vor::Bisector bisector = vor::bisectorRecord(&l, &u);
        vor::Bisector *e = &bisector;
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
                ASSERT_EQ(vor::isRightOf(&he, &p), (long double)px > bp)
                    << "round " << round << " side " << int(side) << " p " << px << "," << py;
            }
        }
    }
    EXPECT_GT(checked, 10000);
}

// The near-vertical kind (stored a == 1). Its breakpoints in long double from
// the roots (s +- R) / b of breakpoint_bounds.cpp's G, each written without
// cancellation, and a slack for their rounding: a dozen long double
// roundings, relative to the root and u.x, kept 64-fold.
struct SteepBreakpoint {
    long double x;
    long double slack;
};

SteepBreakpoint steepBreakpoint(const vor::Site &l, const vor::Site &u, int8_t side, float py) {
    const long double s = (long double)py - u.y;
    long double root = 0;
    if (s > 0) {
        const long double dx = (long double)u.x - l.x, dy = (long double)u.y - l.y;
        const long double b = dy / dx;
        const long double r = std::sqrt((1 + b * b) * s * (s + dy));
        const long double wide = (s + r) / b;
        const long double narrow = -s * (b * b * s + (1 + b * b) * dy) / (b * (s + r));
        root = side == vor::SIDE_LEFT ? std::fmin(wide, narrow) : std::fmax(wide, narrow);
    }
    const long double x = (long double)u.x + root;
    const long double eps = std::numeric_limits<long double>::epsilon();
    return {x, 64 * eps * (std::fabs(root) + std::fabs((long double)u.x)) +
                   std::numeric_limits<long double>::min()};
}

// A pair of sites of one of the shapes where near-vertical bisectors crowd
// or lose accuracy; the caller keeps the pairs that get a == 1.
void makeSteepPair(TestRng &rng, int shape, vor::Site &l, vor::Site &u) {
    const double pi = 3.14159265358979323846;
    switch (shape) {
        case 0:  // scattered
            l = {float(rng.unit() * 1000), float(rng.unit() * 1000), 0};
            u = {float(rng.unit() * 1000), float(rng.unit() * 1000), 0};
            break;
        case 1: {  // neighbours on a circle, near its top or bottom
            const double step = 2 * pi / 20000;
            const double a = (rng.next() % 2 ? pi / 2 : -pi / 2) + (rng.unit() - 0.5) * 1.5;
            const double k = 1 + double(rng.next() % 4);
            l = {float(500 + 400 * std::cos(a)), float(500 + 400 * std::sin(a)), 0};
            u = {float(500 + 400 * std::cos(a + k * step)), float(500 + 400 * std::sin(a + k * step)), 0};
            break;
        }
        case 2: {  // neighbours on y = x^2, |x| < 1/2
            const double x = (rng.unit() - 0.5);
            const double h = 1e-4 * (1 + double(rng.next() % 4));
            l = {float(x), float(x * x), 0};
            u = {float(x + h), float((x + h) * (x + h)), 0};
            break;
        }
        case 3: {  // the diagonal y = x, x moved by ulps: slopes next to 1
            const float v = float(rng.unit() * 1000);
            const float w = float(v + (rng.unit() + 1e-3) * (rng.next() % 2 ? 1e-2 : 10));
            l = {rng.near(v, 2), v, 0};
            u = {rng.near(w, 2), w, 0};
            break;
        }
        case 4: {  // near-equal heights: slopes far below 1
            const float y = float(rng.unit() * 1000);
            l = {float(rng.unit() * 1000), y, 0};
            u = {float(rng.unit() * 1000), rng.near(y, 3), 0};
            break;
        }
        case 5: {  // large coordinates, small or large differences
            const double base = rng.next() % 2 ? 2147483648.0 : 1e20;
            const double spread = base * (rng.next() % 2 ? 1e-6 : 1e-2);
            l = {float(base + rng.unit() * spread), float(base + rng.unit() * spread), 0};
            u = {float(base + rng.unit() * spread), float(base + rng.unit() * spread), 0};
            break;
        }
        case 6: {  // tiny coordinates, down to subnormal differences
            const double scale = rng.next() % 2 ? 1e-30 : 1e-36;
            l = {float(rng.unit() * scale), float(rng.unit() * scale), 0};
            u = {float(rng.unit() * scale), float(rng.unit() * scale), 0};
            break;
        }
        default: {  // an ulp or a few apart
            const float x0 = float(rng.unit() * 1000), y0 = float(rng.unit() * 1000);
            l = {rng.near(x0, 3), rng.near(y0, 1), 0};
            u = {rng.near(x0, 3), rng.near(y0, 1), 0};
            break;
        }
    }
    if (l.y > u.y) std::swap(l, u);
}

// Outside the band of a set of near-vertical half-edges, each member's
// computed right-of answer is the exact side of its breakpoint. Sets of the
// half-edges of one to three pairs of one shape; p at its upper sites'
// height, an ulp above, and higher, and p.x just outside the band of one
// member's breakpoint, at an upper site, or anywhere near.
TEST(BreakpointBounds, SteepRightOfAnswersOutsideTheBandAreExact) {
    constexpr int SHAPES = 8;
    int64_t claims[SHAPES] = {};
    for (int shape = 0; shape < SHAPES; ++shape) {
        const uint64_t seed = 40 + uint64_t(shape);
        TestRng rng{seed};
        for (int round = 0; round < 100000; ++round) {
            constexpr int MAX_PAIRS = 3;
            vor::Site l[MAX_PAIRS], u[MAX_PAIRS];
            vor::Bisector e[MAX_PAIRS] = {};
            struct Member {
                int pair;
                int8_t side;
            } members[2 * MAX_PAIRS];
            int pairs = 0, n = 0;
            double lineStatic = 0, lineSlope = 0, width = 0;
            double minUx = INFINITY, maxUx = -INFINITY, minUy = INFINITY, maxUy = -INFINITY;
            for (int k = 0; k <= round % MAX_PAIRS; ++k) {
                const int i = pairs;
                makeSteepPair(rng, shape, l[i], u[i]);
                if (!(l[i].y < u[i].y)) continue;
                e[i] = vor::bisectorRecord(&l[i], &u[i]);
                ++pairs;
                for (int8_t side : {vor::SIDE_LEFT, vor::SIDE_RIGHT}) {
                    const vor::SteepRightOfBounds b = vor::steepRightOfBounds(&e[i], side);
                    if (!b.valid) continue;
                    members[n++] = {i, side};
                    lineStatic = std::fmax(lineStatic, b.lineStatic);
                    lineSlope = std::fmax(lineSlope, b.lineSlope);
                    width = std::fmax(width, b.width);
                    minUx = std::fmin(minUx, u[i].x);
                    maxUx = std::fmax(maxUx, u[i].x);
                    minUy = std::fmin(minUy, u[i].y);
                    maxUy = std::fmax(maxUy, u[i].y);
                }
            }
            if (n > 0) {
                const float top = float(maxUy);
                const int jm = int(rng.next() % uint64_t(n));
                const Member &mj = members[jm];
                const vor::Site &lj = l[mj.pair], &uj = u[mj.pair];
                const double span = std::fabs(double(uj.x) - lj.x) + (double(uj.y) - lj.y);
                const double k = rng.unit();
                const int height = int(rng.next() % 6);
                const float py = height == 0   ? top
                                 : height == 1 ? std::nextafter(top, INFINITY)
                                 : height == 2 ? float(top + k * 1e-6 * span)
                                 : height == 3 ? float(top + k * span)
                                               : float(top + k * 100 * span);
                SteepBreakpoint bps[2 * MAX_PAIRS];
                for (int m = 0; m < n; ++m)
                    bps[m] = steepBreakpoint(l[members[m].pair], u[members[m].pair], members[m].side, py);
                const SteepBreakpoint &bpJ = bps[jm];
                const double guess = vor::steepRightOfBand(double(bpJ.x), py, lineStatic, lineSlope,
                                                           width, minUx, maxUx, minUy, maxUy);
                for (int probe = 0; probe < 4 && py >= top; ++probe) {
                    double x;
                    if (probe < 2 && std::isfinite(guess)) {
                        const double off = (guess + double(bpJ.slack)) * (1 + rng.unit() * 0.5) + 1e-300;
                        x = double(bpJ.x) + (probe == 0 ? off : -off);
                    } else if (probe == 2) {
                        x = uj.x;
                    } else {
                        x = double(uj.x) + span * 4 * (rng.unit() - 0.5);
                    }
                    const vor::Site p{float(x), py, 0};
                    const double band = vor::steepRightOfBand(p.x, p.y, lineStatic, lineSlope, width,
                                                              minUx, maxUx, minUy, maxUy);
                    for (int m = 0; m < n; ++m) {
                        const int i = members[m].pair;
                        const int8_t side = members[m].side;
                        const SteepBreakpoint &bp = bps[m];
                        if (!(std::fabs((long double)p.x - bp.x) > band + bp.slack)) continue;
                        ++claims[shape];
                        vor::HalfEdge he{};
                        he.bisector = &e[i];
                        he.side = side;
                        ASSERT_EQ(vor::isRightOf(&he, &p), (long double)p.x > bp.x)
                            << "seed " << seed << " round " << round << " pair " << i << " side "
                            << int(side) << " l " << l[i].x << "," << l[i].y << " u " << u[i].x
                            << "," << u[i].y << " p " << p.x << "," << p.y;
                    }
                }
            }
        }
    }
    // Every shape gets claims to check, the ones beyond the bounds' range
    // (huge line errors) fewer.
    for (int shape = 0; shape < SHAPES; ++shape) EXPECT_GT(claims[shape], 10000) << "shape " << shape;
}

// The band is narrow on ordinary sites: near-vertical half-edges of
// scattered pairs answer p anywhere in their square with a proven answer
// nearly always.
TEST(BreakpointBounds, SteepBandsCertifyMostOrdinaryAnswers) {
    TestRng rng{5};
    int steep = 0, certified = 0;
    for (int round = 0; round < 100000; ++round) {
        vor::Site l{}, u{};
        makeSteepPair(rng, 0, l, u);
        if (!(l.y < u.y)) continue;
        vor::Bisector bisector = vor::bisectorRecord(&l, &u);
        vor::Bisector *e = &bisector;
        if (e->a == 1.0f) {
            ++steep;
            const vor::Site p{float(rng.unit() * 1000), float(u.y + rng.unit() * (1000 - u.y)), 0};
            const int8_t side = rng.next() % 2 ? vor::SIDE_LEFT : vor::SIDE_RIGHT;
            const vor::SteepRightOfBounds b = vor::steepRightOfBounds(e, side);
            const SteepBreakpoint bp = steepBreakpoint(l, u, side, p.y);
            const double band = b.valid ? vor::steepRightOfBand(p.x, p.y, b.lineStatic, b.lineSlope,
                                                                b.width, u.x, u.x, u.y, u.y)
                                        : INFINITY;
            if (std::fabs((long double)p.x - bp.x) > band + bp.slack) ++certified;
        }
    }
    ASSERT_GT(steep, 10000);
    EXPECT_GT(certified, 0.99 * steep) << certified << " of " << steep;
}

}  // namespace
