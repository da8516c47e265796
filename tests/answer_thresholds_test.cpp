// The answer thresholds against the right-of test itself: whatever p.x a
// threshold claims, for any p.y from the upper site's to the run's highest,
// the test must give that answer. Seeded pairs of sites of the shapes where
// the stored line overflows, crowds or loses accuracy; p.x right at each
// threshold, at the upper site, and near both.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "answer_thresholds.h"
#include "predicates.h"
#include "support/bisector_records.h"
#include "support/test_rng.h"

namespace {

enum Shape {
    OVERFLOWING,   // far apart beyond 1e19: c overflows to +-inf
    POWERS,        // x = 10^k with a small step in k, as sites spread over decades
    SCATTERED,     // the unit square scaled by 1000
    FLAT_PAIRS,    // near-equal heights: b far below 1
    DIAGONAL,      // slopes next to 1, x moved by ulps
    LARGE,         // large coordinates, small differences
    TINY,          // down to subnormal differences
    SHAPES
};

const char *shapeName(int shape) {
    static const char *const names[] = {"overflowing", "powers", "scattered", "flat pairs",
                                        "diagonal",    "large",  "tiny"};
    return names[shape];
}

void makePair(TestRng &rng, int shape, vor::Site &l, vor::Site &u) {
    switch (shape) {
        case OVERFLOWING: {
            const double x = rng.sign() * std::pow(10.0, 19 + rng.unit() * 19);
            const double far = rng.sign() * std::pow(10.0, 19 + rng.unit() * 19);
            l = {float(x), float(rng.unit() * 1000), 0};
            u = {float(rng.next() % 2 ? far : x * (1 + rng.sign() * 1e-3 * rng.unit())),
                 float(rng.unit() * 1000), 0};
            break;
        }
        case POWERS: {
            const double k = rng.unit() * 38;
            const double step = 30.0 / 1e5 * double(1 + rng.next() % 8);
            l = {float(std::pow(10.0, k)), float(rng.unit() * 1000), 0};
            u = {float(std::pow(10.0, k + rng.sign() * step)), float(rng.unit() * 1000), 0};
            break;
        }
        case SCATTERED:
            l = {float(rng.unit() * 1000), float(rng.unit() * 1000), 0};
            u = {float(rng.unit() * 1000), float(rng.unit() * 1000), 0};
            break;
        case FLAT_PAIRS: {
            const float y = float(rng.unit() * 1000);
            l = {float(rng.unit() * 1000), y, 0};
            u = {float(rng.unit() * 1000), rng.near(y, 3), 0};
            break;
        }
        case DIAGONAL: {
            const float v = float(rng.unit() * 1000);
            const float w = float(v + (rng.unit() + 1e-3) * (rng.next() % 2 ? 1e-2 : 10));
            l = {rng.near(v, 2), v, 0};
            u = {rng.near(w, 2), w, 0};
            break;
        }
        case LARGE: {
            const double base = rng.sign() * (rng.next() % 2 ? 2147483648.0 : 1e20);
            const double spread = std::fabs(base) * (rng.next() % 2 ? 1e-6 : 1e-2);
            l = {float(base + rng.unit() * spread), float(base + rng.unit() * spread), 0};
            u = {float(base + rng.unit() * spread), float(base + rng.unit() * spread), 0};
            break;
        }
        default: {
            const double scale = rng.next() % 2 ? 1e-30 : 1e-36;
            l = {float(rng.unit() * scale), float(rng.unit() * scale), 0};
            u = {float(rng.unit() * scale), float(rng.unit() * scale), 0};
            break;
        }
    }
    if (l.y > u.y) std::swap(l, u);
}

// A float at or next to x (the nearest ones on both sides and a few ulps
// out), kept within the run's extent.
float around(TestRng &rng, double x, float absMax) {
    if (!(std::fabs(x) < absMax)) return x > 0 ? absMax : -absMax;
    const float f = rng.near(float(x), 2);
    return std::fabs(f) <= absMax ? f : float(x);
}

float largestCoordinate(const vor::Site &l, const vor::Site &u) {
    return std::fmax(std::fmax(std::fabs(l.x), std::fabs(l.y)), std::fmax(std::fabs(u.x), std::fabs(u.y)));
}

TEST(AnswerThresholds, ClaimedAnswersAreTheTestsAnswers) {
    // Claims checked per shape, and those beyond the upper site's threshold,
    // which the sign alone does not give, by what gives them.
    enum Source { LINE, QUADRATIC, FLAT, SOURCES };
    int64_t claims[SHAPES] = {}, beyondSign[SHAPES] = {}, bySource[SOURCES] = {};
    int64_t infiniteC[SHAPES] = {};
    for (int shape = 0; shape < SHAPES; ++shape) {
        const uint64_t seed = 70 + uint64_t(shape);
        TestRng rng{seed};
        for (int round = 0; round < 40000; ++round) {
            vor::Site l{}, u{};
            makePair(rng, shape, l, u);
            if (!(l.y < u.y)) continue;
            vor::Bisector bisector = vor::bisectorRecord(&l, &u);
            vor::Bisector *e = &bisector;
            const int extra = int(rng.next() % 3);
            const float yMax = extra == 0   ? u.y
                               : extra == 1 ? std::nextafter(u.y, INFINITY)
                                            : float(u.y + rng.unit() * 1000);
            // The run's extent: just these sites, or any up to 2^126.
            const float own = std::fmax(largestCoordinate(l, u), std::fabs(yMax));
            const float absMax = rng.next() % 2 ? own : std::fmax(own, 0x1p126f);
            for (int8_t side : {vor::SIDE_LEFT, vor::SIDE_RIGHT}) {
                const vor::AnswerThresholds t = vor::answerThresholds(e, side, {yMax, absMax});
                const bool lineSide = side == vor::SIDE_LEFT ? e->b >= 0 : e->b < 0;
                if (!std::isfinite(e->c) && (lineSide || e->a != 1.0f)) {
                    // An infinite line decides for every p on one side or
                    // for none: the upper site's threshold or nothing.
                    const bool decides = e->a == 1.0f && (side == vor::SIDE_LEFT ? e->c > 0 : e->c < 0);
                    const double beyond = side == vor::SIDE_LEFT ? t.passLeft : t.passRight;
                    const double none = side == vor::SIDE_LEFT ? -INFINITY : INFINITY;
                    EXPECT_EQ(beyond, decides ? double(u.x) : none)
                        << "seed " << seed << " round " << round << " side " << int(side);
                    ++infiniteC[shape];
                }
                for (int probe = 0; probe < 8; ++probe) {
                    const double at = probe < 3   ? t.passLeft
                                      : probe < 6 ? t.passRight
                                                  : double(u.x) + (rng.unit() - 0.5) * 4 *
                                                                      std::fabs(double(u.x) - l.x);
                    const float px = around(rng, at, absMax);
                    const int height = int(rng.next() % 4);
                    const float py = height == 0   ? yMax
                                     : height == 1 ? std::fmax(u.y, std::nextafter(yMax, -INFINITY))
                                     : height == 2 ? u.y
                                                   : float(u.y + rng.unit() * (double(yMax) - u.y));
                    const vor::Site p{px, py, 0};
                    const bool right = double(px) > t.passRight;
                    const bool notRight = double(px) <= t.passLeft;
                    ASSERT_FALSE(right && notRight);
                    if (!right && !notRight) continue;
                    ++claims[shape];
                    if (side == vor::SIDE_LEFT ? notRight : right) {
                        ++beyondSign[shape];
                        ++bySource[e->a != 1.0f ? FLAT : lineSide ? LINE : QUADRATIC];
                    }
                    vor::HalfEdge he{};
                    he.bisector = e;
                    he.side = side;
                    ASSERT_EQ(vor::isRightOf(&he, &p), right)
                        << shapeName(shape) << ", seed " << seed << " round " << round << " side "
                        << int(side) << " l " << l.x << "," << l.y << " u " << u.x << "," << u.y
                        << " p " << p.x << "," << p.y << " yMax " << yMax << " thresholds "
                        << t.passRight << ", " << t.passLeft;
                }
            }
        }
    }
    // Every shape gets claims beyond the sign to check, every source gives
    // them, and the overflowing pairs have their infinite lines.
    for (int shape = 0; shape < SHAPES; ++shape) {
        EXPECT_GT(claims[shape], 10000) << shapeName(shape);
        EXPECT_GT(beyondSign[shape], 1000) << shapeName(shape);
    }
    for (int source = 0; source < SOURCES; ++source) EXPECT_GT(bySource[source], 10000) << source;
    EXPECT_GT(infiniteC[OVERFLOWING], 1000);
}

}  // namespace
