// Breakpoint facts with their error bounds. Notation: eps = 2^-53 (double
// rounding), u = 2^-24 (float rounding); every difference or product of
// doubles adds a relative error of at most eps, every float operation u.
// Each bound below is rounded up by a margin that covers the rounding of
// its own evaluation.
#include "breakpoint_bounds.h"

#include <cmath>
#include <limits>

namespace vor {

namespace {

constexpr double EPS = 1.0 / 9007199254740992.0;  // 2^-53
constexpr double U = 1.0 / 16777216.0;            // 2^-24
constexpr double INF = std::numeric_limits<double>::infinity();
// Absolute slack for results that may have left the normal range.
constexpr double TINY = 1e-300;
// Magnitudes up to this keep every float intermediate of the right-of test
// finite and normal-range in double.
constexpr double MODEST = 1267650600228229401496703205376.0;  // 2^100

// The sign of H(x) at height L > u.y, or 0 where the bound does not decide.
// Each of the three terms carries at most five roundings (5.01 eps), the two
// sums two more: 7.1 eps of the terms' magnitudes, 8 eps with margin.
int breakpointPolynomialSign(const Site *l, const Site *u, double x, double L) {
    const double dyl = double(u->y) - l->y;
    const double su = L - u->y;
    const double sl = L - l->y;
    const double xu = x - u->x;
    const double xl = x - l->x;
    const double t1 = dyl * su * sl;
    const double t2 = xu * xu * sl;
    const double t3 = xl * xl * su;
    const double h = (t1 - t2) + t3;
    const double err = 8 * EPS * (std::fabs(t1) + std::fabs(t2) + std::fabs(t3)) + TINY;
    if (!std::isfinite(h) || !std::isfinite(err)) return 0;
    if (h > err) return 1;
    if (h < -err) return -1;
    return 0;
}

// Both breakpoints exist and move continuously from L on.
bool hasModel(const Bisector *e, double x, double L) {
    const Site *l = e->region[0];
    const Site *u = e->region[1];
    return l->y < u->y && L >= u->y && std::isfinite(x) && std::isfinite(L);
}

// A double estimate of the breakpoint (no guarantee: it only picks where
// to look). Roots of -dyl X^2 + 2 w su X + su (w^2 + dyl sl), X = x - u.x.
double estimateBreakpoint(const Bisector *e, int8_t side, double L) {
    const Site *l = e->region[0];
    const Site *u = e->region[1];
    const double dyl = double(u->y) - l->y;
    const double su = L - u->y;
    const double sl = L - l->y;
    const double w = double(u->x) - l->x;
    const double constant = su * (w * w + dyl * sl);
    const double ws = w * su;
    const double q = ws + std::copysign(std::sqrt(ws * ws + dyl * constant), ws);
    if (q == 0) return u->x;
    const double r1 = q / dyl;
    const double r2 = -constant / q;
    const double lower = r1 < r2 ? r1 : r2;
    const double upper = r1 < r2 ? r2 : r1;
    return double(u->x) + (side == SIDE_LEFT ? lower : upper);
}

// The top of the circle through l, s, r lies in [lo, hi]; false where the
// bound cannot place it. collinear is set (and true returned) where the
// three are exactly on a line, so no circle exists.
bool circleTop(const Site *l, const Site *s, const Site *r, double &lo, double &hi,
               bool &collinear) {
    collinear = false;
    // Differences of floats: exact or within eps; nonzero ones are at least
    // 2^-149, so no product below underflows to zero.
    const double ax = double(l->x) - s->x;
    const double ay = double(l->y) - s->y;
    const double bx = double(r->x) - s->x;
    const double by = double(r->y) - s->y;
    const double p1 = ax * by;
    const double p2 = ay * bx;
    if (p1 == 0 && p2 == 0) {
        collinear = true;
        return true;
    }
    const double d = 2 * (p1 - p2);
    const double eD = 2 * 4.1 * EPS * (std::fabs(p1) + std::fabs(p2));
    if (!(std::fabs(d) > eD)) return false;
    const double al = ax * ax + ay * ay;
    const double bl = bx * bx + by * by;
    const double nx = by * al - ay * bl;
    const double ny = ax * bl - bx * al;
    const double eNx = 7 * EPS * (std::fabs(by * al) + std::fabs(ay * bl));
    const double eNy = 7 * EPS * (std::fabs(ax * bl) + std::fabs(bx * al));
    const double ox = nx / d;
    const double oy = ny / d;
    const double room = (std::fabs(d) - eD) * (1 - 4 * EPS);
    const double eox = (eNx + 1.01 * std::fabs(ox) * eD) / room * (1 + 4 * EPS) +
                       1.01 * EPS * std::fabs(ox) + TINY;
    const double eoy = (eNy + 1.01 * std::fabs(oy) * eD) / room * (1 + 4 * EPS) +
                       1.01 * EPS * std::fabs(oy) + TINY;
    const double gx = std::fabs(ox) + eox;
    const double gy = std::fabs(oy) + eoy;
    const double kx = std::fmax(0.0, std::fabs(ox) - eox);
    const double ky = std::fmax(0.0, std::fabs(oy) - eoy);
    const double rHi = std::sqrt(gx * gx + gy * gy) * (1 + 4 * EPS);
    const double rLo = std::sqrt(kx * kx + ky * ky) * (1 - 4 * EPS);
    const double loSum = (double(s->y) + (oy - eoy)) + rLo;
    const double hiSum = (double(s->y) + (oy + eoy)) + rHi;
    lo = loSum - 4 * EPS * (std::fabs(double(s->y)) + std::fabs(oy) + eoy + rLo) - TINY;
    hi = hiSum + 4 * EPS * (std::fabs(double(s->y)) + std::fabs(oy) + eoy + rHi) + TINY;
    return std::isfinite(lo) && std::isfinite(hi);
}

const Site *leftSite(const Bisector *e, int8_t side) {
    return side == SIDE_LEFT ? e->region[0] : e->region[1];
}

const Site *rightSite(const Bisector *e, int8_t side) {
    return side == SIDE_LEFT ? e->region[1] : e->region[0];
}

}  // namespace

bool breakpointBelow(const Bisector *e, int8_t side, double x, double L) {
    if (!hasModel(e, x, L)) return false;
    const Site *l = e->region[0];
    const Site *u = e->region[1];
    if (L == u->y) return x > u->x;
    // For L > u.y: lower root < u.x < upper root, and H > 0 between them.
    if (side == SIDE_LEFT) return x > u->x || breakpointPolynomialSign(l, u, x, L) > 0;
    return x > u->x && breakpointPolynomialSign(l, u, x, L) < 0;
}

bool breakpointAbove(const Bisector *e, int8_t side, double x, double L) {
    if (!hasModel(e, x, L)) return false;
    const Site *l = e->region[0];
    const Site *u = e->region[1];
    if (L == u->y) return x < u->x;
    if (side == SIDE_LEFT) return x < u->x && breakpointPolynomialSign(l, u, x, L) < 0;
    return x < u->x || breakpointPolynomialSign(l, u, x, L) > 0;
}

double orderedUntil(const Bisector *ea, int8_t sideA, const Bisector *eb, int8_t sideB,
                    double L) {
    if (ea == nullptr || eb == nullptr) return -INF;
    if (!hasModel(ea, 0.0, L) || !hasModel(eb, 0.0, L)) return -INF;
    // One bisector's two breakpoints: the upper site's arc between them
    // never closes (its roots differ above u.y, meet at it).
    if (ea == eb) return sideA == SIDE_LEFT && sideB == SIDE_RIGHT ? INF : -INF;
    const Site *l = leftSite(ea, sideA);
    const Site *s = rightSite(ea, sideA);
    const Site *r = rightSite(eb, sideB);
    if (s != leftSite(eb, sideB) || l == r) return -INF;
    // In order at L: a point proven between the two breakpoints.
    const double xa = estimateBreakpoint(ea, sideA, L);
    const double xb = estimateBreakpoint(eb, sideB, L);
    if (!(xa <= xb)) return -INF;
    const double x = xa + (xb - xa) / 2;
    if (!breakpointBelow(ea, sideA, x, L) || !breakpointAbove(eb, sideB, x, L)) return -INF;
    // Both breakpoints lie on s's parabola, so they meet only at a point as
    // far from l, s and r as from the sweep line: the circle's top. The
    // order holds until then, and for good if the top is below L.
    double lo = 0, hi = 0;
    bool collinear = false;
    if (!circleTop(l, s, r, lo, hi, collinear)) return -INF;
    if (collinear || hi < L) return INF;
    return lo;
}

RightOfBounds rightOfBounds(const Bisector *e) {
    RightOfBounds none{false, 0, 0, 0};
    if (e == nullptr) return none;
    // The right-of test takes its near-horizontal branch exactly when the
    // stored a is not 1 (and not NaN); then b == 1 and |a| <= 1.
    if (!(e->a < 1.0f || e->a > 1.0f) || !std::isfinite(e->c) || !(std::fabs(e->a) <= 1.0f))
        return none;
    const Site *l = e->region[0];
    const Site *u = e->region[1];
    if (!(l->y < u->y)) return none;
    const double dx = double(u->x) - l->x;
    const double dy = double(u->y) - l->y;
    // m = c - a x against the exact bisector m*(x) = (C - dx x) / dy: the
    // stored c is off by at most 5.2 u M / dy (M bounds |C| and the rounding
    // of its terms), a by 3.1 u |a|, and m's own rounding adds 1.01 u |m|:
    // E <= 6.3 u M / dy + 4.2 u |a| |p.x|, plus underflow's absolute 2^-149s.
    const double m = (std::fabs(dx * l->x) + std::fabs(dy * l->y) + (dx * dx + dy * dy) / 2) *
                     (1 + 8 * EPS);
    const double mOverDy = m / dy * (1 + 2 * EPS);
    if (!std::isfinite(mOverDy) || mOverDy > MODEST) return none;
    // Depth of the bisector below u at x = u.x: dy / 2 + dx^2 / (2 dy).
    const double depth = (dy / 2 + dx * dx / (2 * dy)) * (1 + 8 * EPS) + TINY;
    const double t = double(u->y) + depth;
    RightOfBounds b{};
    b.valid = std::isfinite(t);
    b.freshBelow = t + 2 * EPS * std::fabs(t) + TINY;
    b.errorStatic = 7 * U * mOverDy + 0x1p-148 / dy + 0x1p-148;
    b.errorSlope = 4.5 * U * std::fabs(double(e->a));
    if (!std::isfinite(b.errorStatic) || !std::isfinite(b.freshBelow)) return none;
    return b;
}

// For one such half-edge, with s = p.y - u.y at least the depth D0 (the
// caller checks p.y against freshBelow) and X = p.x - u.x: the test computes
// F = g2^2 + g3^2 - g1^2, F's exact value is (p.x - bpL)(p.x - bpR), and
//   |F~ - F| <= 2.02 u X^2 + 2.03 E (G1 + G3) + 2.02 u (G1^2 + G3^2) + 2.07 E^2
// with G1 = |p.y - m*| <= s + D0 + 1.01|X|, G3 = |m* - u.y| <= D0 + 1.01|X|.
// The other root lies at least (s + 2 D0) / 3.002 from u.x, and p.x is on
// the far side of u.x from it wherever the test computes, so the answer is
// exact wherever |p.x - bp| > |F~ - F| * 3.002 / (s + 2 D0), which is at most
//   7E + 13 E|X|/s + 19 u s + 25 u |X| + 31 u X^2/s + 7 E^2/s.
// Each term grows with E, |X| and s, or shrinks with s, so the set's extremes
// bound every member's.
double rightOfBand(double px, double py, double maxErrorStatic, double maxErrorSlope,
                   double minUx, double maxUx, double minUy, double maxUy) {
    if (!(std::fabs(px) <= MODEST) || !(std::fabs(py) <= MODEST)) return INF;
    const double e = maxErrorStatic + maxErrorSlope * std::fabs(px) + 0x1p-140 * (1 + std::fabs(px));
    const double x = std::fmax(std::fabs(px - minUx), std::fabs(px - maxUx)) * (1 + 2 * EPS);
    const double sMax = (py - minUy) * (1 + 2 * EPS);
    const double sMin = (py - maxUy) * (1 - 2 * EPS);
    if (!(sMin > 0)) return INF;
    const double band = 7 * e + 13 * e * x / sMin + 19 * U * sMax + 25 * U * x +
                        31 * U * x * x / sMin + 7 * e * e / sMin;
    const double rounded = band * (1 + 16 * EPS) + TINY;
    return std::isfinite(rounded) ? rounded : INF;
}

}  // namespace vor
