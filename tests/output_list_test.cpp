// The output list: what is emitted reads back newest first, across block
// boundaries, as often as asked, and is gone after a release.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "output_list.h"
#include "run_memory.h"

namespace vor {
namespace {

using Segment = std::array<float, 4>;

std::vector<Segment> readBack(OutputList &list) {
    std::vector<Segment> out;
    Segment s;
    list.resetSegmentIterator();
    while (list.nextSegment(s[0], s[1], s[2], s[3])) out.push_back(s);
    // Past the oldest segment nothing is written.
    Segment untouched = {-9, -9, -9, -9};
    EXPECT_FALSE(list.nextSegment(untouched[0], untouched[1], untouched[2], untouched[3]));
    EXPECT_EQ(untouched, (Segment{-9, -9, -9, -9}));
    return out;
}

// Segment j of a run: mostly distinct, with repeats and zero-length ones,
// which the list keeps like any other.
Segment segment(int j) {
    if (j % 7 == 6) return {float(j), float(j), float(j), float(j)};
    if (j % 5 == 4) j -= 1;
    return {float(j), -float(j), 0.5f * float(j), 1};
}

TEST(OutputList, ReadsBackNewestFirstAcrossBlocksUntilReleased) {
    // The first block holds what the run's sites can emit (7 segments for
    // 3 sites, 8191 for 2049, one for fewer than two); the later ones 8192.
    const struct {
        int32_t sites;
        int segments;
    } cases[] = {{0, 0}, {1, 1}, {1, 3}, {3, 4}, {3, 7}, {3, 8}, {3, 30000},
                 {2049, 8191}, {2049, 8192}, {100000, 8193}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sites << " sites, " << c.segments << " segments");
        RunMemory memory;
        OutputList list(memory);
        for (int round = 0; round < 2; ++round) {  // a list is reused after its release
            list.startRun(c.sites);
            std::vector<Segment> expected;
            for (int j = 0; j < c.segments; ++j) {
                const Segment s = segment(j);
                list.emitSegment(s[0], s[1], s[2], s[3]);
                expected.push_back(s);
            }
            std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(readBack(list), expected);
            EXPECT_EQ(readBack(list), expected);  // reading does not consume
            EXPECT_FALSE(memory.failed());
            list.releaseSegments();
            EXPECT_TRUE(readBack(list).empty());
            list.releaseSegments();
            EXPECT_TRUE(readBack(list).empty());
        }
    }
}

TEST(OutputList, FailedBlockDropsItsSegmentAndFailsTheRun) {
    RunMemory memory;
    OutputList list(memory);
    memory.startRun();
    list.startRun(3);
    memory.failAllocationNumber(2);  // the second block
    for (int j = 0; j < 8; ++j) list.emitSegment(float(j), 0, 0, 0);
    EXPECT_TRUE(memory.failed());
    const std::vector<Segment> kept = readBack(list);
    ASSERT_EQ(kept.size(), 7u);
    EXPECT_EQ(kept.front(), (Segment{6, 0, 0, 0}));
}

}  // namespace
}  // namespace vor
