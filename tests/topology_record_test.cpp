// The topology record: which input sites each segment and bisector belongs
// to, in the input's own numbering, without changing a segment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "diagram_generator.h"

namespace vor {
namespace {

// Entry j of segmentSites belongs to the four floats from coords[4 * j]. It stays empty when the
// topology is not recorded.
struct Outcome {
    std::vector<float> coords;  // x1 y1 x2 y2 per segment, newest first
    std::vector<std::pair<int32_t, int32_t>> segmentSites;  // newest first
};

// Runs one diagram in a fixed box of -100 to 100 on both axes and copies the results out, since
// the generator that owns them dies on return.
Outcome runDiagram(const std::vector<float> &xs, const std::vector<float> &ys, bool topology,
               float minDistance = 0) {
    DiagramGenerator g;
    g.settings.recordTopology = topology;
    EXPECT_TRUE(g.generate(xs.data(), ys.data(), int32_t(xs.size()), -100, 100, -100, 100,
                           minDistance));
    Outcome r;
    float x1, y1, x2, y2;
    g.outputList().resetSegmentIterator();
    while (g.outputList().nextSegment(x1, y1, x2, y2)) r.coords.insert(r.coords.end(), {x1, y1, x2, y2});
    if (topology) {
        // The record is stored oldest first while the segment iterator starts at the newest, so it
        // is read backwards to line the two up. Four coordinates per pair confirm that no segment
        // lacks its sites.
        const int32_t *pairs = g.topologyRecord().segmentSites();
        EXPECT_EQ(size_t(g.topologyRecord().segmentSiteCount()) * 4, r.coords.size());
        for (int32_t j = g.topologyRecord().segmentSiteCount() - 1; j >= 0; --j)
            r.segmentSites.emplace_back(pairs[2 * j], pairs[2 * j + 1]);
    } else {
        EXPECT_EQ(g.topologyRecord().segmentSites(), nullptr);
    }
    return r;
}

TEST(TopologyRecord, ThreeSitesNameTheirBisectorsLowerSiteFirst) {
    // Input order differs from the sorted order, so the indices must be
    // mapped back: (2,3) is input 0, (4,0) input 1, (0,0) input 2.
    const Outcome r = runDiagram({2, 4, 0}, {3, 0, 0}, true);
    // Lower means smaller y, then smaller x, whatever the input index: input 1 at y 0 precedes
    // input 0 at y 3, and input 2 at x 0 precedes input 1 at x 4. The size check is fatal because
    // the entries are read next.
    ASSERT_EQ(r.segmentSites.size(), 3u);
    // Newest first: (0,0)|(4,0), then (4,0)|(2,3), then (0,0)|(2,3).
    EXPECT_EQ(r.segmentSites[0], std::make_pair(2, 1));
    EXPECT_EQ(r.segmentSites[1], std::make_pair(1, 0));
    EXPECT_EQ(r.segmentSites[2], std::make_pair(2, 0));
}

TEST(TopologyRecord, SegmentsAreUnchangedAndLieOnTheirSitesBisector) {
    // The standard fixes mt19937's output but not the distribution's, so the sites may differ
    // between standard libraries. The checks below don't depend on particular coordinates.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-90, 90);
    std::vector<float> xs, ys;
    for (int i = 0; i < 500; ++i) {
        xs.push_back(u(rng));
        ys.push_back(u(rng));
    }
    const Outcome plain = runDiagram(xs, ys, false);
    const Outcome recorded = runDiagram(xs, ys, true);
    ASSERT_EQ(plain.coords.size(), recorded.coords.size());
    // Compares bytes, so even a zero that changed its sign would fail. The fatal size check before
    // it keeps memcmp inside both arrays.
    EXPECT_EQ(std::memcmp(plain.coords.data(), recorded.coords.data(),
                          plain.coords.size() * sizeof(float)),
              0);
    for (size_t j = 0; j < recorded.segmentSites.size(); ++j) {
        const auto [a, b] = recorded.segmentSites[j];
        // Fatal, since a negative index cast to size_t would read far outside the site arrays.
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        EXPECT_LE(ys[size_t(a)], ys[size_t(b)]) << "segment " << j;
        // A point on the bisector is equally far from both sites. The tolerance grows with the
        // distance: at 50 it is 0.051.
        for (int end = 0; end < 2; ++end) {
            const double px = recorded.coords[4 * j + 2 * end];
            const double py = recorded.coords[4 * j + 2 * end + 1];
            const double da = std::hypot(px - xs[size_t(a)], py - ys[size_t(a)]);
            const double db = std::hypot(px - xs[size_t(b)], py - ys[size_t(b)]);
            EXPECT_NEAR(da, db, 1e-3 * (1 + da)) << "segment " << j << " end " << end;
        }
    }
}

TEST(TopologyRecord, RepeatedSitesMapToTheirFirstCopy) {
    // Inputs 1 and 3 repeat input 0; input 4 repeats input 2 with -0.
    const std::vector<float> xs = {1, 1, 0.0f, 1, -0.0f, 5};
    const std::vector<float> ys = {1, 1, 4, 1, 4, 0};
    DiagramGenerator g;
    g.settings.recordTopology = true;
    ASSERT_TRUE(g.generate(xs.data(), ys.data(), 6, -10, 10, -10, 10, 0));
    const std::vector<int32_t> first(g.topologyRecord().firstCopy(), g.topologyRecord().firstCopy() + 6);
    EXPECT_EQ(first, (std::vector<int32_t>{0, 0, 2, 0, 2, 5}));
    // Equality with the set shows two things: no bisector names a repeat (1, 3 or 4), and each
    // distinct site has at least one bisector.
    std::set<int32_t> named;
    const int32_t *pairs = g.topologyRecord().bisectorSites();
    for (int32_t i = 0; i < 2 * g.topologyRecord().bisectorSiteCount(); ++i) named.insert(pairs[i]);
    EXPECT_EQ(named, (std::set<int32_t>{0, 2, 5}));
}

TEST(TopologyRecord, BisectorsCoverEdgesDroppedByTheDistanceFilter) {
    // The close pair's edge is filtered out of the segments, but the sweep
    // still made their bisector, and the record keeps it.
    DiagramGenerator g;
    g.settings.recordTopology = true;
    // Inputs 0 and 1 are 0.5 apart, under the minimum distance of 1. Both have y 0, so the smaller
    // x puts input 0 first, and only the pair (0,1) has to be looked for.
    const std::vector<float> xs = {0, 0.5f, 10}, ys = {0, 0, 5};
    ASSERT_TRUE(g.generate(xs.data(), ys.data(), 3, -20, 20, -20, 20, 1.0f));
    bool closePair = false;
    const int32_t *bisectors = g.topologyRecord().bisectorSites();
    for (int32_t i = 0; i < g.topologyRecord().bisectorSiteCount(); ++i)
        closePair |= bisectors[2 * i] == 0 && bisectors[2 * i + 1] == 1;
    EXPECT_TRUE(closePair);
    const int32_t *segments = g.topologyRecord().segmentSites();
    for (int32_t j = 0; j < g.topologyRecord().segmentSiteCount(); ++j)
        EXPECT_FALSE(segments[2 * j] == 0 && segments[2 * j + 1] == 1);
}

}  // namespace
}  // namespace vor
