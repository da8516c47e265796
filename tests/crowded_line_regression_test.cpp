// Lines of sites whose x is moved by a float ulp or two: the breakpoints of
// the beach line crowd within rounding distance of each new site, so where
// a search starts decides where it stops. A search that skipped ahead gave
// other bits here (same count, other ends at 3790 sites; another count at
// 10^5), so both are pinned against the frozen reference.
#include <gtest/gtest.h>

#include <cinttypes>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "reference/reference_sweep.h"
#include "splitmix64.h"
#include "voronoi.h"

namespace {

struct Case {
    std::vector<float> x, y;
    float box[4] = {0, 0, 0, 0};
    float minDistance = 0;
};

struct Result {
    int32_t count = 0;
    std::vector<float> x1, y1, x2, y2;
};

Result runLibrary(const Case &c) {
    const size_t n = c.x.size();
    const size_t capacity = std::max<size_t>(1, size_t(VORONOI_MAX_SEGMENTS(n)));
    Result r;
    r.x1.assign(capacity, 0);
    r.y1 = r.x2 = r.y2 = r.x1;
    r.count = voronoi(int32_t(n), c.box[0], c.box[1], c.box[2], c.box[3], c.minDistance,
                      c.x.data(), c.y.data(), r.x1.data(), r.y1.data(), r.x2.data(), r.y2.data());
    for (auto *v : {&r.x1, &r.y1, &r.x2, &r.y2}) v->resize(size_t(r.count));
    return r;
}

Result runReference(const Case &c) {
    const auto segments = vor_reference::referenceVoronoi(
        int32_t(c.x.size()), c.box[0], c.box[1], c.box[2], c.box[3], c.minDistance, c.x.data(),
        c.y.data());
    Result r;
    r.count = int32_t(segments.size());
    for (const auto &g : segments) {
        r.x1.push_back(g.x1);
        r.y1.push_back(g.y1);
        r.x2.push_back(g.x2);
        r.y2.push_back(g.y2);
    }
    return r;
}

// FNV-1a-64 over the bytes of x1, y1, x2, y2 of each segment in turn.
uint64_t outputHash(const Result &r) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size_t(r.count); ++i) {
        for (const float v : {r.x1[i], r.y1[i], r.x2[i], r.y2[i]}) {
            unsigned char bytes[sizeof v];
            std::memcpy(bytes, &v, sizeof v);
            for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ull;
        }
    }
    return h;
}

::testing::AssertionResult sameBits(const Result &got, const Result &want) {
    if (got.count != want.count)
        return ::testing::AssertionFailure() << got.count << " segments, reference " << want.count;
    if (outputHash(got) != outputHash(want))
        return ::testing::AssertionFailure() << "same count, other bits";
    return ::testing::AssertionSuccess();
}

// The fixture: a header of '#' lines with the box and the expected count
// (its hash line is another tool's convention and is not read), then one
// "x y" line per site.
Case readFixture(const std::string &path, int32_t &expectedCount) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    Case c;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# box", 0) == 0) {
            std::istringstream fields(line.substr(line.find(':') + 1));
            fields >> c.box[0] >> c.box[1] >> c.box[2] >> c.box[3] >> c.minDistance;
        } else if (line.rfind("# expected:", 0) == 0) {
            std::sscanf(line.c_str(), "# expected: %" SCNd32, &expectedCount);
        } else if (!line.empty() && line[0] != '#') {
            std::istringstream fields(line);
            float x = 0, y = 0;
            fields >> x >> y;
            c.x.push_back(x);
            c.y.push_back(y);
        }
    }
    return c;
}

TEST(CrowdedLineRegression, JitteredVerticalLineFixtureKeepsTheWalksBits) {
    int32_t expectedCount = -1;
    const Case c = readFixture(VORONOI_TEST_DATA_DIR "/regression/jittered_vertical_line.txt",
                               expectedCount);
    ASSERT_EQ(c.x.size(), 3790u);
    const Result got = runLibrary(c);
    EXPECT_EQ(got.count, expectedCount);
    EXPECT_TRUE(sameBits(got, runReference(c)));
}

// 10^5 sites on x = 500 moved by at most two ulps: a different segment count
// when the search skipped. Optimised builds only: the reference walks the
// whole line at every site.
TEST(CrowdedLineRegression, HundredThousandSiteJitteredLineKeepsTheWalksBits) {
#ifdef NDEBUG
    Case c;
    uint64_t state = 20261224;
    const float centre = 500.0f;
    for (int i = 0; i < 100000; ++i) {
        float x = centre;
        const int ulps = int(splitmix64_next(&state) % 5) - 2;
        for (int k = 0; k < ulps; ++k) x = std::nextafter(x, 1e9f);
        for (int k = 0; k > ulps; --k) x = std::nextafter(x, -1e9f);
        c.x.push_back(x);
        c.y.push_back(float(double(splitmix64_next(&state) >> 11) * 0x1.0p-53 * 1000.0));
    }
    c.box[0] = 499.0f;
    c.box[1] = 501.0f;
    c.box[2] = -100.0f;
    c.box[3] = 1100.0f;
    EXPECT_TRUE(sameBits(runLibrary(c), runReference(c)));
#else
    GTEST_SKIP() << "optimised builds only";
#endif
}

}  // namespace
