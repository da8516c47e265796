// The thresholds, from the right-of test's own steps (geometry.cpp's
// isRightOf) on a half-edge of bisector e with upper site u = region[1].
//
// Sign: the test first computes right = p.x > u.x, exactly, and answers a
// left half-edge "right of" when right holds, a right half-edge "not right
// of" when it fails. So passRight = u.x for a left half-edge and passLeft
// = u.x for a right one, on every kind of bisector. A right half-edge of a
// level line (a == 1, b == 0) answers "not right of" at every p.x
// (rule_answers.h has why): passLeft = +infinity.
//
// Stored line: for a bisector stored as x + b y = c (a exactly 1), past the
// sign step, a left half-edge with b >= 0 and a right one with b < 0 reach
// the comparison of z~ = p.y b + p.x, computed in double, with c. The
// product of two floats is exact in double, so z~ is the exact
// z = p.x + p.y b rounded once, and rounding is monotone, c a double value:
// - left, b >= 0, p.x <= u.x: z <= c gives z~ <= c, so the test finds p
//   not above the line, the answer "not right of", and stops there. With
//   p.y <= yMax, z <= p.x + yMax b, so p.x <= c - yMax b is enough; k below
//   that exact value (the rounded difference moved down one step, which is
//   below the exact one since rounding to nearest stays within half a
//   step) makes p.x <= min(u.x, k) enough.
// - right, b < 0, p.x > u.x: z >= c' for the next double c' above c gives
//   z~ >= c' > c: above the line, flipped for b < 0 to "not above", the
//   answer "right of", and the test stops there. With b < 0 and p.y <= yMax,
//   z >= p.x + yMax b, so p.x >= c' - yMax b is enough; k, the rounded
//   difference moved up one step, is at or above it, and p.x > max(u.x, k)
//   is enough.
// An infinite c gives the limits: the comparison then decides for every p
// on one side (c = +inf for the left half-edge, -inf for the right one)
// and never on the other. These are the answers the sign of p.x - u.x
// gives in both directions, which is what bisectors of sites beyond about
// 1e19 apart, whose c overflows, come to.
//
// Quadratic: the other half-edges of that kind, a left one with b < 0 and a
// right one with b > 0, past the sign step, go to the comparison qx b <= qy
// (qx = p.x - u.x, qy = p.y - u.y, both rounded to float) and, where it
// fails, to the quadratic A~ > B~, A = w qy (2 qx / w + 1 + b^2) and
// B = b (qx^2 - qy^2), w = u.x - l.x rounded to float; the answer the
// quadratic gives is the one sought here ("not right of" for the left
// half-edge, "right of" for the right one) when, before the left one's flip
// for b < 0, A~ > B~ for the left and A~ <= B~ for the right. In both, w and
// b have the sign of qx (the slope is dy / dx with dy > 0: l below u),
// qy >= 0 for p.y >= u.y, so r = qx / w >= 0 and A = 2 qx qy + w qy
// (1 + b^2) is a sum of terms of one sign. Every product of two floats is exact in double, so
// A~ carries four roundings, all of positive sums and products: |A~| <=
// |A| (1 + eps)^4, and B~ two: B~ = B (1 + t), |t| <= 2.01 eps. With X =
// |qx|, where qx^2 > qy^2 both cases hold once
//   f(X, qy) = |b| (X^2 - qy^2) - k (2 X qy + |w| qy (1 + b^2)) > 0,
// k = 1 + 8 eps covering the roundings' ratio; and f > 0 also gives |b| X >
// 2 qy (qy > 0) or X > 0 (qy = 0), so qx b <= qy fails and the test does
// reach the quadratic. f falls as qy grows and rises with X past its
// positive root X0(qy) = (k qy + sqrt(k^2 qy^2 + |b| (k |w| qy (1 + b^2) +
// |b| qy^2))) / |b|. With qy at most (yMax - u.y)(1 + u) and X at least
// |p.x - u.x| (1 - u), |p.x - u.x| > X0 / (1 - u) at that largest qy is
// enough, for every p.y from u.y to yMax. b == 0 has no such reach. All
// of it needs qx and qy finite: coordinates up to 2^126 keep every
// difference of two of them in float range.
//
// Near-horizontal kind (stored b == 1, a not 1 nor NaN): past the sign
// step the test computes m = c - a p.x (in double, then to float), g1 =
// p.y - m, g2 = p.x - u.x, g3 = m - u.y (each rounded to float), and finds p
// "above" where g2^2 + g3^2 < g1^2, with the squares exact in double and
// their sum rounded once. Not above gives the answer sought (not right of
// a left half-edge, right of a right one), and it holds wherever |g2| >=
// |g1|: the sum is at least g2^2 then. With X = p.x - u.x and M0 = c - a u.x
// exactly, the exact M = c - a p.x is M0 - a X, m is within 1.01 u |M| +
// 2^-149 of it, so
//   |g1| <= (1 + u) (|p.y - M0| + 1.01 u |M0| + 2^-149) + (1 + u)(1 + 1.01 u) |a| |X|,
// while |g2| >= (1 - u) |X|. With beta = (1 - u) - (1 + u)(1 + 1.01 u) |a| >
// 0, |X| beta >= (1 + u)(P + 1.01 u |M0| + 2^-149) is enough, P the largest
// |p.y - M0| for p.y from u.y to yMax (at one of the two ends).
// Coordinates and |M0| up to 2^125 keep m, g1 and g3 in float range.
#include "answer_thresholds.h"

#include "rule_answers.h"

#include <cmath>
#include <limits>

namespace vor {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double EPS = 1.0 / 9007199254740992.0;  // 2^-53, double rounding
constexpr double U = 1.0 / 16777216.0;            // 2^-24, float rounding

// The distance from u.x beyond which the quadratic decides as above, for
// every p.y from u.y to yMax; +infinity where not finite. Each operation
// below rounds a sum or product of positive values, so the 1 + 64 eps at
// the end covers the evaluation of X0 itself.
double quadraticReach(const Bisector *e, SiteExtent sites) {
    const Site *l = e->region[0];
    const Site *u = e->region[1];
    const double ab = std::fabs(double(e->b));
    const float w = u->x - l->x;  // as the right-of test rounds it
    const double aw = std::fabs(double(w));
    if (!(l->y < u->y) || !(ab > 0) || !(aw > 0) || !(sites.absMax <= 0x1p126f) ||
        !(sites.yMax >= u->y))
        return INF;
    const double qy = (double(sites.yMax) - u->y) * (1 + U) * (1 + 4 * EPS);
    const double k = 1 + 8 * EPS;
    const double x0 =
        (k * qy + std::sqrt(k * k * qy * qy + ab * (k * aw * qy * (1 + ab * ab) + ab * qy * qy))) / ab;
    const double reach = x0 / (1 - U) * (1 + 64 * EPS) + 1e-300;
    return std::isfinite(reach) ? reach : INF;
}

// The same for the near-horizontal kind: the distance from u.x beyond which
// g2 outweighs g1; +infinity where not finite or |a| too close to 1. beta
// is taken smaller by u (1 + |a|), far more than its own rounding.
double flatReach(const Bisector *e, SiteExtent sites) {
    const Site *u = e->region[1];
    const double aa = std::fabs(double(e->a));
    if (!std::isfinite(e->c) || !(aa < 1) || !(sites.absMax <= 0x1p125f) ||
        !(sites.yMax >= u->y))
        return INF;
    const double m0 = double(e->c) - double(e->a) * u->x;  // one rounding
    const double m0Slack = 2 * EPS * std::fabs(m0) + 1e-300;
    const double absM0 = std::fabs(m0) + m0Slack;
    if (!(absM0 <= 0x1p125)) return INF;
    const double span = std::fmax(std::fabs(double(sites.yMax) - m0), std::fabs(double(u->y) - m0)) *
                            (1 + 2 * EPS) +
                        m0Slack;
    const double beta = 1 - 4 * U - (1 + 4 * U) * aa;
    if (!(beta > 0)) return INF;
    const double reach =
        (1 + U) * (span + 1.01 * U * absM0 + 0x1p-149) / beta * (1 + 16 * EPS) + 1e-300;
    return std::isfinite(reach) ? reach : INF;
}

// The half-edge's threshold on its far side of u.x, reach beyond it (one
// double step further out): the far side is the left one for a left
// half-edge ("not right of" there) and the right one for a right half-edge.
void passBeyond(AnswerThresholds &t, int8_t side, double ux, double reach) {
    if (side == SIDE_LEFT)
        t.passLeft = std::nextafter(ux - reach, -INF);
    else
        t.passRight = std::nextafter(ux + reach, INF);
}

}  // namespace

AnswerThresholds answerThresholds(const Bisector *e, int8_t side, SiteExtent sites) {
    const double ux = e->region[1]->x;
    if (std::isnan(ux)) return AnswerThresholds{INF, -INF};
    AnswerThresholds t = side == SIDE_LEFT ? AnswerThresholds{ux, -INF}
                                           : AnswerThresholds{INF, ux};
    if (!std::isfinite(sites.yMax) || std::isnan(e->a) || std::isnan(e->b) || std::isnan(e->c))
        return t;
    if (!(e->a == 1.0f)) {
        const double reach = flatReach(e, sites);
        if (reach != INF) passBeyond(t, side, ux, reach);
        return t;
    }
    // Level lines: "not right of" at every p.x (rule_answers.h).
    if (neverRightOf(e, side)) {
        t.passLeft = INF;
        return t;
    }
    const double lift = double(sites.yMax) * e->b;  // exact: a product of two floats
    if (side == SIDE_LEFT && e->b >= 0) {
        const double k = e->c == INF ? INF : std::nextafter(double(e->c) - lift, -INF);
        t.passLeft = std::fmin(ux, k);
    } else if (side == SIDE_RIGHT && e->b < 0) {
        double k = -INF;
        if (e->c != -INF) k = std::nextafter(std::nextafter(double(e->c), INF) - lift, INF);
        t.passRight = std::fmax(ux, k);
    } else {
        // Left with b < 0, right with b > 0: outside the quadratic's reach.
        const double reach = quadraticReach(e, sites);
        if (reach != INF) passBeyond(t, side, ux, reach);
    }
    return t;
}

}  // namespace vor
