// The output: emission order, read-back order (newest first) and release.
#include <gtest/gtest.h>

#include "diagram_generator.h"

namespace vor {
namespace {

int listLength(DiagramGenerator &g) {
    int n = 0;
    float x1, y1, x2, y2;
    g.resetSegmentIterator();
    while (g.nextSegment(x1, y1, x2, y2)) ++n;
    return n;
}

TEST(OutputList, ReadsBackNewestFirstAndStopsWithoutWriting) {
    DiagramGenerator g;
    g.emitSegment(1, 2, 3, 4);
    g.emitSegment(5, 6, 7, 8);
    g.emitSegment(5, 6, 7, 8);  // duplicates are kept
    g.emitSegment(0, 0, 0, 0);  // and so are zero-length ones
    g.resetSegmentIterator();
    const float expected[][4] = {{0, 0, 0, 0}, {5, 6, 7, 8}, {5, 6, 7, 8}, {1, 2, 3, 4}};
    for (int pass = 0; pass < 2; ++pass) {  // reading does not consume
        g.resetSegmentIterator();
        for (const auto &e : expected) {
            float x1, y1, x2, y2;
            ASSERT_TRUE(g.nextSegment(x1, y1, x2, y2));
            EXPECT_EQ(x1, e[0]);
            EXPECT_EQ(y1, e[1]);
            EXPECT_EQ(x2, e[2]);
            EXPECT_EQ(y2, e[3]);
        }
        float x1 = -9, y1 = -9, x2 = -9, y2 = -9;
        EXPECT_FALSE(g.nextSegment(x1, y1, x2, y2));
        EXPECT_EQ(x1, -9);
        EXPECT_EQ(y1, -9);
        EXPECT_EQ(x2, -9);
        EXPECT_EQ(y2, -9);
    }
}

TEST(OutputList, EmptyListAnswersFalseAtOnce) {
    DiagramGenerator g;
    g.resetSegmentIterator();
    float x1, y1, x2, y2;
    EXPECT_FALSE(g.nextSegment(x1, y1, x2, y2));
}

TEST(OutputList, ReleaseEmptiesTheListAndCanBeRepeated) {
    DiagramGenerator g;
    for (int i = 0; i < 5; ++i) g.emitSegment(static_cast<float>(i), 0, 0, 0);
    EXPECT_EQ(listLength(g), 5);
    g.releaseSegments();
    EXPECT_EQ(g.outputBlock, nullptr);
    EXPECT_EQ(listLength(g), 0);
    g.releaseSegments();
    EXPECT_EQ(g.outputBlock, nullptr);
}

TEST(OutputList, ManyBlocksReadBackNewestFirst) {
    DiagramGenerator g;
    g.siteCount = 3;  // the first block holds 4 * 3 - 5 = 7 segments
    const int total = 30000;
    for (int i = 0; i < total; ++i) g.emitSegment(static_cast<float>(i), 0, 0, 1);
    EXPECT_EQ(g.segmentCount, total);
    g.resetSegmentIterator();
    float x1, y1, x2, y2;
    for (int i = total - 1; i >= 0; --i) {
        ASSERT_TRUE(g.nextSegment(x1, y1, x2, y2));
        ASSERT_EQ(x1, static_cast<float>(i));
    }
    EXPECT_FALSE(g.nextSegment(x1, y1, x2, y2));
}

TEST(OutputList, SecondRunStartsWithAnEmptyList) {
    DiagramGenerator g;
    g.emitSegment(9, 9, 9, 9);
    const float xs[] = {0, 2};
    const float ys[] = {0, 0};
    ASSERT_TRUE(g.generate(xs, ys, 2, -10, 10, -10, 10, 100));  // filtered out
    EXPECT_EQ(listLength(g), 0);
    ASSERT_TRUE(g.generate(xs, ys, 2, -10, 10, -10, 10, 0));
    ASSERT_TRUE(g.generate(xs, ys, 2, -10, 10, -10, 10, 0));
    g.resetSegmentIterator();
    float x1, y1, x2, y2;
    while (g.nextSegment(x1, y1, x2, y2)) EXPECT_EQ(x1, 1);
}

}  // namespace
}  // namespace vor
