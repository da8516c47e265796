// Clipping of single bisectors to the box, and the completion of a bisector
// by its second end, independent of any sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "clipping.h"
#include "diagram_generator.h"
#include "geometry.h"
#include "support/bisector_records.h"

namespace vor {
namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

bool sameBits(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

Bisector bisector(Site &s1, Site &s2, Site *left, Site *right) {
    Bisector e = bisectorRecord(&s1, &s2);
    e.endpoint[SIDE_LEFT] = left;
    e.endpoint[SIDE_RIGHT] = right;
    return e;
}

// Lines of both forms: x = 1.25 - 0.5*y (a == 1, b >= 0, so its right end
// comes first) and y = 1.25 - 0.5*x.
TEST(ClipToBox, SegmentOrNone) {
    const ClipBox wide{-10, 10, -10, 10};
    Site o{0, 0, 0}, wideSite{2, 1, 0}, tallSite{1, 2, 0}, diagonal{1, 1, 0};
    Site off1{10, 0, 0}, off2{12, 1, 0}, same1{1, 1, 0}, same2{1, 1, 0};
    Site onA{1, 0.5f, 0}, onB{1, 0.75f, 0}, aboveA1{-1.25f, 5, 0}, aboveA2{-0.25f, 3, 0};
    Site leftB1{-12, 7.25f, 0}, leftB2{-11, 6.75f, 0}, nanEnd{NaN, NaN, 0};
    Site negZeroEnd{1.25f, -0.0f, 0};
    // Vertical bisectors x = 1 (b = +0) and x = -1 (b = -0), with ends.
    Site eastSite{2, 0, 0}, westSite{-2, 0, 0};
    Site upEast{1, 3, 0}, downEast{1, -2, 0}, upWest{-1, 3, 0}, downWest{-1, -2, 0};
    // A line with inexact coefficients, a == 1, and its transpose, b == 1.
    Site odd1{298.75f, -120, 0}, odd2{24.0625f, -147.625f, 0};
    Site oddT1{-120, 298.75f, 0}, oddT2{-147.625f, 24.0625f, 0};
    const struct {
        const char *name;
        Site *s1, *s2;
        Site *left, *right;
        ClipBox box;
        bool emitted;
        Segment expected;
    } cases[] = {
        {"a-form open", &o, &wideSite, nullptr, nullptr, wide, true, {6.25f, -10, -3.75f, 10}},
        {"a-form clamped in x", &o, &wideSite, nullptr, nullptr, {-2, 2, -10, 10}, true,
         {2, -1.5f, -2, 6.5f}},
        {"a-form: the left end is the second end", &o, &wideSite, &onA, nullptr, wide, true,
         {6.25f, -10, 1, 0.5f}},
        {"b-form open", &o, &tallSite, nullptr, nullptr, wide, true, {-10, 6.25f, 10, -3.75f}},
        {"b-form clamped in y", &o, &tallSite, nullptr, nullptr, {-10, 10, -2, 2}, true,
         {-1.5f, 2, 6.5f, -2}},
        {"b-form: the left end is the first end", &o, &tallSite, &onB, nullptr, wide, true,
         {1, 0.75f, 10, -3.75f}},
        {"equal differences take the a-form", &o, &diagonal, nullptr, nullptr, wide, true,
         {10, -9, -9, 10}},
        {"beyond one border", &off1, &off2, nullptr, nullptr, {-2, 2, -2, 2}, false, {}},
        {"a-form above the box gives a zero-length piece", &o, &wideSite, &aboveA1, &aboveA2,
         {-10, 10, -2, 2}, true, {0.25f, 2, 0.25f, 2}},
        {"b-form left of the box gives a zero-length piece", &o, &tallSite, &leftB1, &leftB2, wide,
         true, {-10, 6.25f, -10, 6.25f}},
        // A NaN first end fails its > test and stays on the lower border; a
        // NaN second end passes its lessOrNan test, then fails the lower
        // border's, and lands there too.
        {"a-form, NaN first end", &o, &wideSite, nullptr, &nanEnd, wide, true,
         {6.25f, -10, -3.75f, 10}},
        {"a-form, NaN second end", &o, &wideSite, &nanEnd, nullptr, wide, true,
         {6.25f, -10, 6.25f, -10}},
        {"b-form, NaN first end", &o, &tallSite, &nanEnd, nullptr, wide, true,
         {-10, 6.25f, 10, -3.75f}},
        {"b-form, NaN second end", &o, &tallSite, nullptr, &nanEnd, wide, true,
         {-10, 6.25f, -10, 6.25f}},
        {"coincident sites: a NaN line", &same1, &same2, nullptr, nullptr, wide, false, {}},
        {"an end at -0 on the border takes the border's +0", &o, &wideSite, nullptr, &negZeroEnd,
         {-10, 10, 0, 10}, true, {1.25f, 0.0f, -3.75f, 10}},
        {"a-form with b = +0 takes its right end first", &o, &eastSite, &upEast, &downEast, wide,
         true, {1, -2, 1, 3}},
        {"a-form with b = -0 takes its right end first", &o, &westSite, &upWest, &downWest, wide,
         true, {-1, -2, -1, 3}},
        // Every coordinate computed here is rounded once from double; float
        // arithmetic would round differently.
        {"a-form, inexact, clamped along", &odd1, &odd2, nullptr, nullptr,
         {-1000, 1000, 1400.3f, 1470.7f}, true,
         {0x1.c7d4bcp+2f, 1400.3f, 0x1.5ab6dcp-5f, 1470.7f}},
        {"a-form, inexact, clamped across", &odd1, &odd2, nullptr, nullptr,
         {-0.1f, 0.1f, -2000, 2000}, true, {0.1f, 0x1.6f8818p+10f, -0.1f, 0x1.70075ep+10f}},
        {"b-form, inexact, clamped along", &oddT1, &oddT2, nullptr, nullptr,
         {1400.3f, 1470.7f, -1000, 1000}, true,
         {1400.3f, 0x1.c7d4bcp+2f, 1470.7f, 0x1.5ab6dcp-5f}},
        {"b-form, inexact, clamped across", &oddT1, &oddT2, nullptr, nullptr,
         {-2000, 2000, -0.1f, 0.1f}, true, {0x1.6f8818p+10f, 0.1f, 0x1.70075ep+10f, -0.1f}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Bisector e = bisector(*c.s1, *c.s2, c.left, c.right);
        Segment s{-7, -7, -7, -7};
        ASSERT_EQ(clipToBox(e, c.box, 0, s), c.emitted);
        const Segment &want = c.emitted ? c.expected : Segment{-7, -7, -7, -7};
        EXPECT_TRUE(sameBits(s.x1, want.x1)) << "x1 " << s.x1;
        EXPECT_TRUE(sameBits(s.y1, want.y1)) << "y1 " << s.y1;
        EXPECT_TRUE(sameBits(s.x2, want.x2)) << "x2 " << s.x2;
        EXPECT_TRUE(sameBits(s.y2, want.y2)) << "y2 " << s.y2;
    }
}

TEST(ClipToBox, DistanceFilterComparesTheUnroundedDistance) {
    const ClipBox box{-10, 10, -10, 10};
    Site o{0, 0, 0}, p{3, 4, 0}, q{2, 1, 0};
    // The float nearest to sqrt(5) lies above it: only the unrounded
    // distance is below it.
    const float aboveSqrt5 = static_cast<float>(std::sqrt(5.0));
    ASSERT_GT(double(aboveSqrt5), std::sqrt(5.0));
    const struct {
        float minDistance;
        Site *far;
        bool emitted;
    } cases[] = {
        {5, &p, true},           {std::nextafter(5.0f, INF), &p, false},
        {aboveSqrt5, &q, false}, {0, &q, true},
        {-1, &q, true},          {NaN, &q, true},
        {INF, &q, false},
    };
    for (const auto &c : cases) {
        const Bisector e = bisector(o, *c.far, nullptr, nullptr);
        Segment s;
        EXPECT_EQ(clipToBox(e, box, c.minDistance, s), c.emitted)
            << "minDistance " << c.minDistance << ", far site (" << c.far->x << ", " << c.far->y
            << ")";
    }
}

// Transposing the sites, the ends and the box turns a line with a == 1 into
// one with b == 1 and should transpose the segment: the two forms clip
// alike. Equal differences take b == 1 both ways and are left out; the ends
// are given in the order the a-form reads them.
TEST(ClipToBox, TheTwoFormsClipAlikeUnderTransposition) {
    const uint32_t seed = 20261224;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> coordinate(-8, 8);
    std::uniform_int_distribution<int> endKind(0, 3);  // open, inside, far out, NaN
    auto end = [&](Site &slot) -> Site * {
        switch (endKind(rng)) {
        case 0: return nullptr;
        case 1: slot = Site{coordinate(rng), coordinate(rng), 0}; return &slot;
        case 2: slot = Site{8 * coordinate(rng), 8 * coordinate(rng), 0}; return &slot;
        default: slot = Site{NaN, NaN, 0}; return &slot;
        }
    };
    auto transposed = [](const Site *s, Site &slot) -> Site * {
        if (s == nullptr) return nullptr;
        slot = Site{s->y, s->x, 0};
        return &slot;
    };
    int compared = 0;
    for (int i = 0; i < 4000; ++i) {
        Site s1{coordinate(rng), coordinate(rng), 0}, s2{coordinate(rng), coordinate(rng), 0};
        Site endA, endB;
        Site *left = end(endA);
        Site *right = end(endB);
        float bx1 = coordinate(rng), bx2 = coordinate(rng), by1 = coordinate(rng),
              by2 = coordinate(rng);
        if (bx1 > bx2) std::swap(bx1, bx2);
        if (by1 > by2) std::swap(by1, by2);
        const ClipBox box{bx1, bx2, by1, by2};
        const float minDistance = i % 4 == 0 ? coordinate(rng) + 8 : 0;
        const Bisector e = bisector(s1, s2, left, right);
        if (e.a != 1.0f || e.b == 1.0f) continue;

        Site t1{s1.y, s1.x, 0}, t2{s2.y, s2.x, 0}, tA, tB;
        // The a-form takes its right end first when b >= 0; the b-form
        // always takes its left end first.
        const bool swapped = e.b >= 0.0f;
        Site *tLeft = transposed(swapped ? right : left, tA);
        Site *tRight = transposed(swapped ? left : right, tB);
        const Bisector t = bisector(t1, t2, tLeft, tRight);
        ASSERT_EQ(t.b, 1.0f) << "seed " << seed << ", case " << i;
        const ClipBox tBox{box.minY, box.maxY, box.minX, box.maxX};

        Segment s{}, ts{};
        const bool kept = clipToBox(e, box, minDistance, s);
        ASSERT_EQ(clipToBox(t, tBox, minDistance, ts), kept) << "seed " << seed << ", case " << i;
        if (!kept) continue;
        ++compared;
        EXPECT_TRUE(sameBits(ts.x1, s.y1) && sameBits(ts.y1, s.x1) && sameBits(ts.x2, s.y2) &&
                    sameBits(ts.y2, s.x2))
            << "seed " << seed << ", case " << i;
    }
    EXPECT_GT(compared, 100);
}

// A bisector's segment comes out once, when its ends are known (or at the
// end of the sweep for an open one), as the clipper gives it: three sites
// whose three edges run from their one vertex, (0.5, 1.5), to the box.
TEST(ClipBisector, EachEdgeOfARunComesOutOnceFromItsVertexToTheBox) {
    const float xs[] = {0, 2, 1};
    const float ys[] = {0, 1, 3};
    DiagramGenerator g;
    ASSERT_TRUE(g.generate(xs, ys, 3, -10, 10, -10, 10, 0));
    float end[4];
    int count = 0;
    g.outputList().resetSegmentIterator();
    while (g.outputList().nextSegment(end[0], end[1], end[2], end[3])) {
        ++count;
        const bool firstAtVertex =
            std::fabs(end[0] - 0.5f) < 1e-6f && std::fabs(end[1] - 1.5f) < 1e-6f;
        const bool secondAtVertex =
            std::fabs(end[2] - 0.5f) < 1e-6f && std::fabs(end[3] - 1.5f) < 1e-6f;
        EXPECT_NE(firstAtVertex, secondAtVertex) << "segment " << count;
        const float *far = firstAtVertex ? end + 2 : end;
        EXPECT_TRUE(std::fabs(far[0]) == 10 || std::fabs(far[1]) == 10)
            << far[0] << ", " << far[1];
    }
    EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace vor
