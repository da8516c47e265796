// Answers the skip tree takes from a rule, against the real right-of test:
// wherever a rule claims an answer, the test must compute it, for every
// site a search can ask about (finite, at or above the upper site).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "predicates.h"
#include "rule_answers.h"
#include "support/bisector_records.h"
#include "support/test_rng.h"

namespace {

constexpr float BIG = std::numeric_limits<float>::max();
constexpr float TINY = std::numeric_limits<float>::denorm_min();

// Two sites (region[0], region[1]) whose bisector stores b == 0 (equal
// heights at several magnitudes and signed zeros, a slope that underflows,
// a dx that overflows), and, for a rule that claims too much, nearly level
// ones that do not.
void makePair(TestRng &rng, int shape, vor::Site &l, vor::Site &u) {
    switch (shape) {
        case 0: {  // a horizontal line
            const float y = float(rng.unit() * 1000);
            l = {float(rng.unit() * 1000), y, 0};
            u = {float(rng.unit() * 1000), y, 0};
            break;
        }
        case 1: {  // equal heights, large and tiny magnitudes
            const float scale = rng.pick({1e-30f, 1e-3f, 1e20f, 3e38f});
            const float y = float((rng.unit() - 0.5) * scale);
            l = {float((rng.unit() - 0.5) * scale), y, 0};
            u = {float((rng.unit() - 0.5) * scale), y, 0};
            break;
        }
        case 2:  // zeros of either sign
            l = {float(rng.unit() * 10 - 5), rng.pick({0.0f, -0.0f}), 0};
            u = {float(rng.unit() * 10 - 5), rng.pick({0.0f, -0.0f}), 0};
            break;
        case 3: {  // dy / dx underflows: an ulp of a subnormal height over a wide dx
            const float y = float(rng.unit() * 1e-40);
            l = {float(-rng.unit() * 1e30 - 1e29), y, 0};
            u = {float(rng.unit() * 1e30 + 1e29), std::nextafter(y, BIG), 0};
            break;
        }
        case 4: {  // dx overflows
            const float y = float(rng.unit() * 100);
            l = {-BIG * float(0.6 + 0.4 * rng.unit()), y, 0};
            u = {BIG * float(0.6 + 0.4 * rng.unit()), y + float(rng.unit() * 10), 0};
            break;
        }
        default: {  // nearly level, b not 0: the rule must not claim these
            const float y = float(rng.unit() * 1000);
            l = {float(rng.unit() * 1000), y, 0};
            u = {float(rng.unit() * 1000), std::nextafter(y, BIG), 0};
            break;
        }
    }
    if (rng.next() % 2) std::swap(l.x, u.x);
}

// A site at or above u: at u's height or above it, near u.x, far from it,
// on it, or at the ends of the float range.
vor::Site makeQuery(TestRng &rng, const vor::Site &u) {
    const float ys[] = {u.y, u.y, std::nextafter(u.y, BIG), u.y + float(rng.unit() * 1000),
                        float(u.y + rng.unit() * 1e30), BIG};
    float y = ys[rng.next() % 6];
    if (!(y >= u.y) || !std::isfinite(y)) y = u.y;
    const float xs[] = {u.x,
                        std::nextafter(u.x, BIG),
                        std::nextafter(u.x, -BIG),
                        float(u.x + (rng.unit() - 0.5) * 1000),
                        float((rng.unit() - 0.5) * 1e30),
                        BIG,
                        -BIG,
                        TINY,
                        rng.pick({0.0f, -0.0f})};
    float x = xs[rng.next() % 9];
    if (!std::isfinite(x)) x = u.x;
    return vor::Site{x, y, 0};
}

TEST(RuleAnswers, RightHalfEdgesOfALevelLineNeverAnswerRightOf) {
    TestRng rng{16};
    int checked[6] = {};
    for (int round = 0; round < 240000; ++round) {
        const int shape = round % 6;
        vor::Site l{}, u{};
        makePair(rng, shape, l, u);
        if (l.x == u.x && l.y == u.y) continue;
        vor::Bisector bisector = vor::bisectorRecord(&l, &u);
        vor::Bisector *e = &bisector;
        // The left half-edge of the same line answers by its breakpoint.
        ASSERT_FALSE(vor::neverRightOf(e, vor::SIDE_LEFT));
        if (vor::neverRightOf(e, vor::SIDE_RIGHT)) {
            vor::HalfEdge he{};
            he.bisector = e;
            he.side = vor::SIDE_RIGHT;
            for (int k = 0; k < 8; ++k) {
                const vor::Site p = makeQuery(rng, u);
                ++checked[shape];
                ASSERT_FALSE(vor::isRightOf(&he, &p))
                    << "seed 16, round " << round << ": l " << l.x << "," << l.y << " u " << u.x
                    << "," << u.y << " p " << p.x << "," << p.y;
            }
        }
    }
    // Every level shape reaches the rule.
    for (int shape = 0; shape < 5; ++shape) EXPECT_GT(checked[shape], 10000) << "shape " << shape;
}

}  // namespace
