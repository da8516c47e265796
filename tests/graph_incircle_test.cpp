// The exact incircle test on float sites: cocircular quadruples (which
// group triangles into one vertex) against nearly cocircular ones, at
// every scale of the floats, and against exact integer arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "exact_predicates.h"
#include "support/test_rng.h"

namespace vor {
namespace {

struct CircleCase {
    const char *name;
    float ax, ay, bx, by, cx, cy, dx, dy;
    int expected;  // a, b, c counter-clockwise
};

TEST(GraphIncircle, CocircularAndNearlyCocircularFloats) {
    const float up = std::nextafter(4.0f, 5.0f), down = std::nextafter(4.0f, 3.0f);
    const float big = 0x1p60f, tiny = 0x1p-140f;  // tiny * 5 is subnormal
    const float far = 0x1p70f, r = 0x1p48f;       // a circle of radius 5r about (far, far)
    const CircleCase cases[] = {
        {"unit square", 0, 0, 1, 0, 1, 1, 0, 1, 0},
        {"radius 5 lattice points", 5, 0, 3, 4, -4, 3, 0, -5, 0},
        {"one coordinate an ulp out", 5, 0, 0, 5, -5, 0, 3, up, -1},
        {"an ulp in", 5, 0, 0, 5, -5, 0, 3, down, 1},
        {"the centre", 5, 0, 0, 5, -5, 0, 0, 0, 1},
        {"scaled by 2^60", 5 * big, 0, 3 * big, 4 * big, -4 * big, 3 * big, 0, -5 * big, 0},
        {"subnormal", 5 * tiny, 0, 3 * tiny, 4 * tiny, -4 * tiny, 3 * tiny, 0, -5 * tiny, 0},
        {"subnormal, a step out", 5 * tiny, 0, 0, 5 * tiny, -5 * tiny, 0, 3 * tiny,
         std::nextafter(4 * tiny, 1.0f), -1},
        {"far from the origin", far + 5 * r, far, far + 3 * r, far + 4 * r, far - 4 * r,
         far + 3 * r, far, far - 5 * r, 0},
        {"far, an ulp out", far + 5 * r, far, far + 3 * r, far + 4 * r, far - 4 * r, far + 3 * r,
         far, std::nextafter(far - 5 * r, 0.0f), -1},
        {"near FLT_MAX", 0x1p127f, 0, 0, 0x1p127f, -0x1p127f, 0, 0, -0x1p127f, 0},
    };
    for (const CircleCase &c : cases) {
        EXPECT_EQ(incircleFloats(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, c.dx, c.dy), c.expected)
            << c.name;
        // Clockwise, the sign flips.
        EXPECT_EQ(incircleFloats(c.ax, c.ay, c.cx, c.cy, c.bx, c.by, c.dx, c.dy), -c.expected)
            << c.name << ", clockwise";
    }
}

#ifdef __SIZEOF_INT128__
__extension__ typedef __int128 Wide;

// The determinant of rows (x, y, x^2 + y^2, 1) in 128-bit integers.
int exactIncircle(const int64_t p[4][2]) {
    Wide m[4][3];
    for (int i = 0; i < 4; ++i) {
        m[i][0] = p[i][0] - p[3][0];
        m[i][1] = p[i][1] - p[3][1];
        m[i][2] = m[i][0] * m[i][0] + m[i][1] * m[i][1];
    }
    const Wide det = m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
                         m[0][1] * (m[1][0] * m[2][2] - m[2][0] * m[1][2]) +
                         m[0][2] * (m[1][0] * m[2][1] - m[2][0] * m[1][1]);
    return det > 0 ? 1 : (det < 0 ? -1 : 0);
}

TEST(GraphIncircle, AgreesWithIntegerArithmeticAtEveryScale) {
    // Sites on small lattices (many exactly cocircular quadruples) and on
    // wide ones, moved by an offset and scaled by a power of two: exact in
    // float, so the sign must be the integers' own.
    const uint64_t seed = 20261224;
    TestRng rng{seed};
    const double scales[] = {1, 0x1p-130, 0x1p-20, 0x1p40, 0x1p100};
    int zeros = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const int64_t spread = trial % 2 ? 6 : (int64_t(1) << 22);
        const int64_t offset = trial % 3 == 0 ? (int64_t(1) << 23) - spread : 0;
        int64_t p[4][2];
        for (auto &q : p)
            for (auto &c : q) c = offset + int64_t(rng.next() % uint64_t(2 * spread + 1)) - spread;
        const int want = exactIncircle(p);
        zeros += want == 0;
        for (double scale : scales) {
            double d[4][2];
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < 2; ++k) d[i][k] = double(float(double(p[i][k]) * scale));
            ASSERT_EQ(incircleFloats(d[0][0], d[0][1], d[1][0], d[1][1], d[2][0], d[2][1], d[3][0],
                                     d[3][1]),
                      want)
                << "seed " << seed << ", trial " << trial << ", scale " << scale;
        }
    }
    EXPECT_GT(zeros, 100) << "the small lattices should give cocircular quadruples";
}
#endif

}  // namespace
}  // namespace vor
