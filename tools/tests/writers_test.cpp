#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <sstream>

#include "number_parse.h"
#include "writers.h"

namespace vcli {
namespace {

TEST(Csv, ShortestTextReadsBackToTheSameBits) {
    const float values[] = {0.1f, 1.0f / 3.0f, -0.0f, 16777216.0f, 3.4028235e38f, 1e-38f,
                            -123.456f};
    for (float v : values) {
        const std::string text = formatFloat(v);
        const FloatParse back = parseFloat(text);
        ASSERT_EQ(back.error, "") << text;
        EXPECT_EQ(std::memcmp(&back.value, &v, sizeof v), 0) << text;
    }
    EXPECT_EQ(formatFloat(0.1f), "0.1");
}

TEST(Csv, OneLinePerSegmentInOrder) {
    std::ostringstream out;
    writeCsv(out, {{1, 2, 3, 4}, {0.5f, -1, 1e10f, 0}});
    EXPECT_EQ(out.str(), "1,2,3,4\n0.5,-1,1e+10,0\n");
}

TEST(Svg, DrawsBoxEdgesAndSitesWithYUp) {
    std::ostringstream out;
    const Sites sites{{0, 10}, {0, 5}};
    writeSvg(out, Box{10, -10, -5, 5}, {{0, -5, 0, 5}, {std::nanf(""), 0, 1, 1}}, sites);
    const std::string svg = out.str();
    // 20 x 10 box drawn 800 x 400, 12 px padding.
    EXPECT_NE(svg.find("width=\"824.00\" height=\"424.00\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<line x1=\"412.00\" y1=\"412.00\" x2=\"412.00\" y2=\"12.00\"/>"),
              std::string::npos)
        << svg;
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    // The upper site is drawn nearer the top.
    EXPECT_NE(svg.find("cx=\"412.00\" cy=\"212.00\""), std::string::npos);
    EXPECT_NE(svg.find("cx=\"812.00\" cy=\"12.00\""), std::string::npos);
    EXPECT_NE(svg.rfind("</svg>"), std::string::npos);
}

TEST(Svg, BoxWithoutAreaStillGivesAFinitePicture) {
    std::ostringstream out;
    writeSvg(out, Box{1, 1, 2, 2}, {}, Sites{{1}, {2}});
    EXPECT_EQ(out.str().find("nan"), std::string::npos);
    EXPECT_EQ(out.str().find("inf"), std::string::npos);
}

}  // namespace
}  // namespace vcli
