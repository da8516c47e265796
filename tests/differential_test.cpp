// The engine against the frozen reference engine, bit for bit, on seeded
// random and structured inputs: the families that defeat hash strips and
// bucket lists, boxes that cut through the sites, a minimum distance, and
// non-finite coordinates sprinkled in. Every input also runs with the
// beach line's skip tree kept from the first search, so that its proofs are
// checked on every family at every size, not only where walks grow long.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "diagram_generator.h"
#include "support/families.h"
#include "reference/reference_sweep.h"
#include "voronoi.h"

namespace {

struct Outcome {
    int32_t count = 0;
    std::vector<float> values;  // x1 y1 x2 y2 per segment
};

Outcome runLibrary(const bench::SiteSet &s, bench::Box box, float minDistance) {
    const int32_t n = int32_t(s.size());
    const size_t capacity = n >= 2 ? size_t(4) * size_t(n) - 5 : 0;
    std::vector<float> x1(capacity + 1), y1(x1), x2(x1), y2(x1);
    Outcome o;
    o.count = voronoi(n, box.x1, box.x2, box.y1, box.y2, minDistance, s.x.data(), s.y.data(),
                      x1.data(), y1.data(), x2.data(), y2.data());
    for (int32_t j = 0; j < o.count; ++j)
        o.values.insert(o.values.end(), {x1[size_t(j)], y1[size_t(j)], x2[size_t(j)], y2[size_t(j)]});
    return o;
}

// The engine itself with the skip tree built before the first search.
Outcome runWithSkipsForced(const bench::SiteSet &s, bench::Box box, float minDistance) {
    vor::DiagramGenerator generator;
    generator.settings.skipPolicy = vor::SkipPolicy::Always;
    generator.generate(s.x.data(), s.y.data(), int32_t(s.size()), box.x1, box.x2, box.y1, box.y2,
                       minDistance);
    generator.outputList().resetSegmentIterator();
    Outcome o;
    float x1, y1, x2, y2;
    while (generator.outputList().nextSegment(x1, y1, x2, y2)) {
        o.values.insert(o.values.end(), {x1, y1, x2, y2});
        ++o.count;
    }
    return o;
}

Outcome runReference(const bench::SiteSet &s, bench::Box box, float minDistance) {
    const auto segments = vor_reference::referenceVoronoi(int32_t(s.size()), box.x1, box.x2,
                                                          box.y1, box.y2, minDistance,
                                                          s.x.data(), s.y.data());
    Outcome o;
    o.count = int32_t(segments.size());
    for (const auto &g : segments) o.values.insert(o.values.end(), {g.x1, g.y1, g.x2, g.y2});
    return o;
}

// Same count and the same bits, NaNs included.
::testing::AssertionResult sameBits(const Outcome &got, const Outcome &want) {
    if (got.count != want.count)
        return ::testing::AssertionFailure() << got.count << " segments, reference " << want.count;
    for (size_t i = 0; i < got.values.size(); ++i)
        if (std::memcmp(&got.values[i], &want.values[i], sizeof(float)) != 0)
            return ::testing::AssertionFailure()
                   << "segment " << i / 4 << " value " << i % 4 << ": " << got.values[i]
                   << ", reference " << want.values[i];
    return ::testing::AssertionSuccess();
}

void expectSame(const bench::SiteSet &s, bench::Box box, float minDistance, const char *what,
                uint64_t seed) {
    const Outcome want = runReference(s, box, minDistance);
    EXPECT_TRUE(sameBits(runLibrary(s, box, minDistance), want))
        << what << ", " << s.size() << " sites, seed " << seed;
    EXPECT_TRUE(sameBits(runWithSkipsForced(s, box, minDistance), want))
        << what << ", " << s.size() << " sites, seed " << seed << ", skips from the first search";
}

bench::Box shrunk(bench::Box b) {
    // A box that cuts through the sites: the middle half of each range.
    const float w = b.x2 - b.x1, h = b.y2 - b.y1;
    return {b.x1 + 0.25f * w, b.x2 - 0.25f * w, b.y2 - 0.25f * h, b.y1 + 0.25f * h};
}

// The sites' own bounding box: edges between sites an ulp apart end on it.
bench::Box tight(const bench::SiteSet &s) {
    bench::Box b{s.x[0], s.x[0], s.y[0], s.y[0]};
    for (size_t i = 1; i < s.size(); ++i) {
        b.x1 = std::fmin(b.x1, s.x[i]);
        b.x2 = std::fmax(b.x2, s.x[i]);
        b.y1 = std::fmin(b.y1, s.y[i]);
        b.y2 = std::fmax(b.y2, s.y[i]);
    }
    return b;
}

TEST(Differential, EveryFamilyGivesTheReferenceBits) {
    const size_t sizes[] = {2, 3, 17, 150, 1200, 4000};
    for (bench::Family f : bench::ALL_FAMILIES) {
        for (size_t n : sizes) {
            for (uint64_t seed = 1; seed <= 2; ++seed) {
                const bench::SiteSet s = bench::makeFamily(f, n, seed);
                expectSame(s, s.box, 0, bench::familyName(f), seed);
                if (n >= 150 && seed == 1) {
                    expectSame(s, shrunk(s.box), 0, bench::familyName(f), seed);
                    expectSame(s, tight(s), 0, bench::familyName(f), seed);
                    expectSame(s, s.box, 0.01f * (s.box.x2 - s.box.x1), bench::familyName(f), seed);
                }
            }
        }
    }
}

// The sizes at which a search tree that took over long walks gave other
// bits than the walk: circles, parabolas and exponential x from 2*10^4 on,
// lines jittered by ulps and a long line followed by crowding; and a long
// horizontal line, alone and under scattered sites, whose searches from the
// right end pass its rule answers whole. Only in optimised builds: the
// reference engine needs up to seconds for each.
TEST(Differential, LargeStructuredInputsGiveTheReferenceBits) {
#ifdef NDEBUG
    const struct {
        bench::Family family;
        size_t count;
    } cases[] = {
        {bench::Family::Circle, 30000},       {bench::Family::LowerHalfCircle, 30000},
        {bench::Family::Parabola, 50000},     {bench::Family::ExponentialX, 22000},
        {bench::Family::ExponentialX, 30000},
        {bench::Family::VerticalLine, 20000}, {bench::Family::ThinStrip, 20000},
        {bench::Family::JitteredVerticalLine, 20000},
        {bench::Family::JitteredVerticalLine2Ulps, 20000},
        {bench::Family::UlpApartLines, 20000},
        {bench::Family::UlpApartRows, 20000},
        {bench::Family::JitteredLine2e31, 20000},
        {bench::Family::JitteredLine2e31, 60000},
        {bench::Family::JitteredLine2e40, 60000},
        {bench::Family::DoubledJitteredLine, 20000},
        {bench::Family::DoubledJitteredLine, 60000},
        {bench::Family::LineThenCircle, 20000},
        {bench::Family::LineThenLowerHalfCircle, 20000},
        {bench::Family::LineThenParabola, 60000},
        {bench::Family::LineThenThinStrip, 20000},
        {bench::Family::LineThenRings, 60000},
        {bench::Family::PowerOfTenX, 20000},
        {bench::Family::HorizontalLine, 20000},
        {bench::Family::HorizontalLineThenCloud, 20000},
    };
    for (const auto &c : cases) {
        const bench::SiteSet s = bench::makeFamily(c.family, c.count, 10);
        expectSame(s, s.box, 0, bench::familyName(c.family), 10);
    }
#else
    GTEST_SKIP() << "optimised builds only";
#endif
}

TEST(Differential, NonFiniteCoordinatesGiveTheReferenceBits) {
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 3.0e38f, -3.0e38f};
    const bench::Family families[] = {bench::Family::Uniform, bench::Family::IntegerGrid,
                                      bench::Family::VerticalLine, bench::Family::Circle,
                                      bench::Family::TwoVerticalLines};
    for (bench::Family f : families) {
        for (size_t k = 0; k < sizeof specials / sizeof specials[0]; ++k) {
            for (size_t stride : {3u, 29u}) {
                bench::SiteSet s = bench::makeFamily(f, 600, 40 + k);
                for (size_t i = k % stride; i < s.size(); i += stride) {
                    if (i % 2) s.x[i] = specials[k];
                    else s.y[i] = specials[k];
                }
                expectSame(s, s.box, 0, bench::familyName(f), 40 + k);
            }
        }
    }
}

// A NaN y makes the running minimum NaN, and the next finite y replaces
// it, so NaN sites can leave the sites' y bounds reversed (yMin > yMax).
// The event buckets then fall as y rises, and their order is not the
// heap's: a heap used until the first NaN priority gave other segments.
// The first two are the fuzzer's findings.
TEST(Differential, NanSitesThatReverseTheBoundsGiveTheReferenceBits) {
    const auto bits = [](uint32_t b) {
        float f;
        std::memcpy(&f, &b, sizeof f);
        return f;
    };
    const struct {
        float box[4];
        std::vector<uint32_t> x, y;
    } found[] = {
        {{0x1.d008p+73f, 0x1p-149f, -0x1.e8p+3f, -1.0f},
         {0xc0c00000, 0xc0800000, 0xc0c00000, 0xc0c00000, 0xc0c00000, 0xc0400000, 0xc0200000,
          0xc0000000, 0xbfc00000, 0x00000000, 0xc0200000, 0x00000000, 0xc0c00000, 0x40800000,
          0x40900000, 0x40a00000, 0x7f800000, 0x00000000, 0x7fc00000},
         {0x00000000, 0xc0600000, 0x00000000, 0x00000000, 0x00000000, 0xbf800000, 0xbf800000,
          0xbf800000, 0xbf800000, 0x00000000, 0xbf800000, 0x00000000, 0x00000000, 0xbf800000,
          0xbf800000, 0xc0d00000, 0xffc00000, 0x7fc00000, 0x40000000}},
        {{-10.0f, 10.0f, -10.0f, -10.0f},
         {0xc0a00000, 0xc0900000, 0xc0800000, 0x00000000, 0xc0a00000, 0xc0a00000, 0x00000000,
          0xc0a00000, 0xc0a00000, 0xc1700000, 0x7fc00000, 0x7fc00000, 0x7fc00000, 0x7fc00000,
          0x7fc00000, 0x7fc00000, 0x7fc00000, 0x7fc00000, 0x7fc00000, 0x7fc00000, 0x7fc00000,
          0xc3ab219b},
         {0xbf800000, 0xbf800000, 0xbf800000, 0x00000000, 0xbf800000, 0xbf800000, 0xc1800000,
          0xbf800000, 0xbf800000, 0xbf800000, 0x7fc00000, 0x7fc00000, 0x7fc00000, 0x7fc00000,
          0x7fc00000, 0x7fc00000, 0x7fc00000, 0x7fc00000, 0x7fc00000, 0x7fc00000, 0x7fc00000,
          0x01f500d8}},
    };
    for (const auto &f : found) {
        bench::SiteSet s;
        for (size_t i = 0; i < f.x.size(); ++i) {
            s.x.push_back(bits(f.x[i]));
            s.y.push_back(bits(f.y[i]));
        }
        expectSame(s, {f.box[0], f.box[1], f.box[2], f.box[3]}, 0, "fuzzer finding", 0);
    }
    // Rows of integer sites with repeats, then a block of NaN sites and one
    // finite site last, whose y ends as the minimum.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    bench::Random rng(77);
    for (int round = 0; round < 3000; ++round) {
        const size_t n = 5 + rng.next() % 30;
        const size_t nans = 1 + rng.next() % (n - 3);
        bench::SiteSet s;
        for (size_t i = 0; i < n; ++i) {
            const float y = float(int(rng.next() % 5) - 3);
            s.x.push_back(float(int(rng.next() % 11) - 5));
            s.y.push_back(y);
        }
        for (size_t i = n - 1 - nans; i < n - 1; ++i) {
            s.x[i] = round % 3 == 2 ? float(rng.next() % 3) : nan;
            s.y[i] = nan;
        }
        s.y[n - 1] = round % 3 == 0 ? 0.5f : 10.0f;
        expectSame(s, {-12, 12, -12, 60}, 0, "rows, then NaN sites", uint64_t(round));
    }
}

}  // namespace
