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

// M: bounds |C| = |dx l.x + dy l.y + (dx^2 + dy^2) / 2|, the stored
// bisector line's constant before its division, and the rounding of its
// terms.
double lineConstantBound(double dx, double dy, const Site *l) {
    return (std::fabs(dx * l->x) + std::fabs(dy * l->y) + (dx * dx + dy * dy) / 2) *
           (1 + 8 * EPS);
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
    const double mOverDy = lineConstantBound(dx, dy, l) / dy * (1 + 2 * EPS);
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

// The near-vertical kind. Notation: l = region[0] below u = region[1], the
// exact differences Dx = u.x - l.x, Dy = u.y - l.y > 0, W = |Dx|, the exact
// slope b* = Dy / Dx (the stored b is its float rounding), and for a site p
// t = p.x - u.x, s = p.y - u.y >= 0, T = |t|. H (breakpoint_bounds.h) at
// L = p.y, X = p.x, divided by Dx, is
//   G = 2 t s + Dx s (1 + b*^2) - b* (t^2 - s^2) = -b* (t - t1)(t - t2),
// whose roots t1, t2 are the two breakpoints' offsets from u.x, (s +- R)/b*
// with R = sqrt((1 + b*^2) s (s + Dy)) > s: for s > 0 one on each side of
// 0. H > 0 (p.x strictly between the breakpoints) says that the point below
// p as far from p as from u, on u's parabola, is on u's side of the
// bisector: "above" in the test. (Sites with dx == dy in float store a = 1
// and b = 1 from the other branch of bisectorOf; b and c are then the same
// roundings as here, so they are this kind too.)
//
// The test, past its sign rule, has p.x on the same side of u.x as the
// breakpoint it asks about ("near" root tn, the other tf): p.x <= u.x for a
// left half-edge, p.x > u.x for a right one. Its answer is "above" for a
// left half-edge and "not above" for a right one, which is the exact side
// whenever its "above" is H > 0. It gets "above" in one of three ways:
//
// T1 (left with b < 0, right with b >= 0) computes qx b <= qy, exact on
// qx = t(1+a1), qy = s(1+a2), b = b*(1+a4) (|a1|, |a2| <= u, also for tiny
// t and s, since a float difference is exact where it is subnormal; |a4| <=
// 3.01 u while b is a normal float; the product is exact in double): that
// is t' b* <= s at t' = t(1+a1)(1+a4)/(1+a2),
// |t' - t| <= 5.1 u T, with t' on t's side of 0. Exactly, t b* <= s on those
// sides makes 2 t Dx s >= 2 Dy t^2, so H >= Dy t^2 + (Dy^2 + Dx^2) s + Dy s^2
// > 0 unless t = s = 0. So a T1 "above" puts u.x + t' strictly between the
// breakpoints, and p.x with it once p.x is more than 5.1 u T from the near
// one. A T1 "not above" decides nothing: the quadratic follows.
//
// T2 (the other two: left with b > 0, right with b < 0) decides "not above"
// where the stored line x + b y = c puts p on l's side (or on it). Exactly,
// for s > 0, that is right: going down from p moves toward l's side (Dy > 0),
// so the point below p on u's parabola is strictly on l's side, and H < 0.
// In x: the breakpoint lies on the exact bisector x = c* - b* y at a
// distance r > 0 below the sweep, so the bisector at height p.y lies b* r
// beyond the breakpoint, away from u.x, and the exact decision region is
// beyond that. The computed decision moves the line at p.y by at most
//   E_line = |c - c*| + |b - b*| |p.y| + eps (|p.x| + |p.y|)
// (the product b p.y is exact, the sum with p.x rounded once), so it is
// right wherever p.x is more than E_line from the breakpoint. The stored c
// is off by at most 5.05 u M / |dx| (M as below), b by 3.01 u |b|. Where
// T2 does not decide, the quadratic follows.
//
// The quadratic computes G on the rounded inputs (w = fl(Dx)), its sum in
// three roundings and two products: against G,
//   |G~ - G| <= E = u (4.1 T s + 10.2 W s + 5.1 |b*| (T^2 + s^2)),
// the input roundings (two u on each product, 3.01 u on b) with the eps of
// the evaluation folded in. No term underflows: products of floats are
// exact in double and the smallest is far above double's subnormals.
// |G| = |b*| |t - tn| (T + |tf|) on the near side, so the sign is right where
// |t - tn| > E / (|b*| (T + |tf|)). Term by term, with |b* tf| = R + s, |b* tn|
// = R - s (near root next to u.x) or the other way round (near root wide):
//   narrow: <= u (7.15 T + 5.1 W + 2.6 s), since |b*| |tf| > 2 s;
//   wide:   <= u (7.15 T + 17.35 N), N = |tn|, since R - s =
//           s (b*^2 s + (1 + b*^2) Dy) / (R + s) and Dy = |b*| W.
// With N <= T + |t - tn|, both hold once
//   |t - tn| > u (25 T + 5.2 W + 2.7 s),
// which does not grow as s -> 0 nor as b* -> 0.
//
// At s = 0 both breakpoints are u.x and every answer for p.x != u.x is
// exact: T1 and the quadratic reduce to the sign of b qx^2 (not "above"),
// and a T2 "not above" is the exact answer there.
//
// So each member's answer is its exact side wherever p.x is farther than
// max(E_line, u (25 T + 5.2 W + 2.7 s)) from its breakpoint, E_line only
// for the half-edges that reach T2 (left with b > 0, right with b < 0: the
// others never read c); both grow with their inputs, so the set's extremes
// bound every member.
//
// Left out: sites of equal height (one breakpoint) and any b that is not a
// normal float (its relative error unbounded; b == 0 also breaks the side
// of T1 and T2), coordinates beyond 2^100 (keeps every float difference
// and double product finite), a bisector whose stored b is not the
// rounding of the sites' slope (the premise of all the above), and, for
// the half-edges that reach T2, a c that is not finite or a line error
// beyond 2^100.
SteepRightOfBounds steepRightOfBounds(const Bisector *e, int8_t side) {
    const SteepRightOfBounds none{false, 0, 0, 0};
    if (e == nullptr || !(e->a == 1.0f)) return none;
    if (side != SIDE_LEFT && side != SIDE_RIGHT) return none;
    const Site *l = e->region[0];
    const Site *u = e->region[1];
    if (l == nullptr || u == nullptr) return none;
    if (!(std::fabs(l->x) <= MODEST) || !(std::fabs(l->y) <= MODEST) ||
        !(std::fabs(u->x) <= MODEST) || !(std::fabs(u->y) <= MODEST))
        return none;
    if (!(l->y < u->y)) return none;
    const float dx = u->x - l->x;
    const float dy = u->y - l->y;
    const float b = dy / dx;
    if (!(e->b == b) || !(std::fabs(b) >= 0x1p-126f) || !(std::fabs(b) <= 1.0f)) return none;
    SteepRightOfBounds r{};
    r.valid = true;
    // W: the difference of two floats, rounded once in double.
    r.width = std::fabs(double(u->x) - l->x) * (1 + 2 * EPS) + TINY;
    if (!std::isfinite(r.width)) return none;
    if ((side == SIDE_LEFT) == (b < 0)) return r;  // T1 and the quadratic only
    if (!std::isfinite(e->c)) return none;
    // |c - c*| <= 5.05 u M / |dx| with M bounding |C| and the rounding of
    // its terms (as for the other kind), plus underflow's 2^-149s.
    const double adx = std::fabs(double(dx));
    const double mOverDx = lineConstantBound(dx, dy, l) / adx * (1 + 2 * EPS);
    if (!std::isfinite(mOverDx) || mOverDx > MODEST) return none;
    r.lineStatic = 5.3 * U * mOverDx + 0x1p-148 / adx + 0x1p-148;
    r.lineSlope = 3.1 * U * std::fabs(double(b));
    if (!std::isfinite(r.lineStatic)) return none;
    return r;
}

double steepRightOfBand(double px, double py, double maxLineStatic, double maxLineSlope,
                        double maxWidth, double minUx, double maxUx, double minUy, double maxUy) {
    if (!(std::fabs(px) <= MODEST) || !(std::fabs(py) <= MODEST)) return INF;
    if (!(py >= maxUy)) return INF;
    const double x = std::fmax(std::fabs(px - minUx), std::fabs(px - maxUx)) * (1 + 2 * EPS);
    const double s = (py - minUy) * (1 + 2 * EPS);
    const double line =
        maxLineStatic + maxLineSlope * std::fabs(py) + 2 * EPS * (std::fabs(px) + std::fabs(py));
    const double quadratic = U * (25 * x + 5.2 * maxWidth + 2.7 * s);
    const double band = std::fmax(line, quadratic) * (1 + 16 * EPS) + TINY;
    return std::isfinite(band) ? band : INF;
}

}  // namespace vor
