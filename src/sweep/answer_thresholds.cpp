// The thresholds, from the right-of test's own steps (geometry.cpp's
// isRightOf) on a half-edge of bisector e with upper site u = region[1].
//
// Sign: the test first computes right = p.x > u.x, exactly, and answers a
// left half-edge "right of" when right holds, a right half-edge "not right
// of" when it fails. So passRight = u.x for a left half-edge and passLeft
// = u.x for a right one, on every kind of bisector.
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
// The other half-edges of that kind reach the line only with the sign step
// already deciding, or not at all, and the other kind's test reads p.y
// through a square; they keep their sign thresholds.
#include "answer_thresholds.h"

#include <cmath>
#include <limits>

namespace vor {

namespace {
constexpr double INF = std::numeric_limits<double>::infinity();
}

AnswerThresholds answerThresholds(const Bisector *e, int8_t side, float yMax) {
    const double ux = e->region[1]->x;
    if (std::isnan(ux)) return AnswerThresholds{INF, -INF};
    AnswerThresholds t = side == SIDE_LEFT ? AnswerThresholds{ux, -INF}
                                           : AnswerThresholds{INF, ux};
    if (!(e->a == 1.0f) || std::isnan(e->b) || std::isnan(e->c) || !std::isfinite(yMax)) return t;
    const double lift = double(yMax) * e->b;  // exact: a product of two floats
    if (side == SIDE_LEFT && e->b >= 0) {
        const double k = e->c == INF ? INF : std::nextafter(double(e->c) - lift, -INF);
        t.passLeft = std::fmin(ux, k);
    } else if (side == SIDE_RIGHT && e->b < 0) {
        double k = -INF;
        if (e->c != -INF) k = std::nextafter(std::nextafter(double(e->c), INF) - lift, INF);
        t.passRight = std::fmax(ux, k);
    }
    return t;
}

}  // namespace vor
