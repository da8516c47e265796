#include <gtest/gtest.h>

#include <cmath>

#include <random>
#include <sstream>

#include "site_reader.h"

namespace vcli {
namespace {

// A text the reader must refuse, and where and why.
struct BadText {
    std::string text;
    std::size_t line, column;
    std::string messagePart;
};

void expectError(const BadText &c) {
    std::istringstream in(c.text);
    Sites sites;
    const ReadError error = readSites(in, sites);
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
    EXPECT_NE(error.message.find(c.messagePart), std::string::npos)
        << c.text << " gave: " << error.message;
}

TEST(SiteReader, ReadsBothSeparatorsCommentsAndBlankLines) {
    std::istringstream in(
        "# header comment\n"
        "1 2\n"
        "\n"
        "  3.5,\t-4e1  # trailing comment\r\n"
        "5 , 6\n"
        "\t\n"
        "-0 +7.25\n"
        ".5 5.");
    Sites sites;
    const ReadError error = readSites(in, sites);
    EXPECT_EQ(error.line, 0u) << error.message;
    EXPECT_EQ(sites.x, (std::vector<float>{1, 3.5f, 5, -0.0f, 0.5f}));
    EXPECT_EQ(sites.y, (std::vector<float>{2, -40, 6, 7.25f, 5}));
    EXPECT_TRUE(std::signbit(sites.x[3]));
}

TEST(SiteReader, SkipsAByteOrderMarkAndOneHeaderOfColumnNames) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string goods[] = {
        "x,y\n1 2\n3 4\n",
        "x y\n1 2\n3 4\n",
        "  lon\t,\tlat \r\n1,2\n3,4\n",
        "\"x\",\"y\"\n1,2\n3,4\n",
        "x1,_y2\n1,2\n3,4\n",
        "# exported\n\n X , Y # names\n1 2\n3 4\n",
        bom + "1 2\n3 4\n",
        bom + "x,y\n1,2\n3,4\n",
        bom + "# note\nx,y\n1,2\n3,4\n",
    };
    for (const std::string &text : goods) {
        std::istringstream in(text);
        Sites sites;
        const ReadError error = readSites(in, sites);
        EXPECT_EQ(error.line, 0u) << text << " gave: " << error.message;
        EXPECT_EQ(sites.x, (std::vector<float>{1, 3})) << text;
        EXPECT_EQ(sites.y, (std::vector<float>{2, 4})) << text;
    }
    std::istringstream onlyHeader("x,y\n");
    Sites none;
    EXPECT_EQ(readSites(onlyHeader, none).line, 0u);
    EXPECT_TRUE(none.x.empty());
}

TEST(SiteReader, OnlyAFirstLineOfTwoNamesIsAHeader) {
    const std::string bom = "\xEF\xBB\xBF";
    const BadText cases[] = {
        {"1 2\nx,y\n", 2, 1, "'x' is not a number"},            // not the first line
        {"x,y\nx,y\n", 2, 1, "'x' is not a number"},            // one header only
        {"x 5\n", 1, 1, "'x' is not a number"},                  // holds a number
        {"5 y\n", 1, 3, "'y' is not a number"},
        {"x,y,z\n1 2\n", 1, 1, "'x' is not a number"},       // three names
        {"x\n", 1, 1, "'x' is not a number"},
        {"nan,inf\n", 1, 1, "not a finite number"},            // coordinates, not names
        {"1x,2y\n", 1, 1, "'1x' is not a number"},
        {"1 2\n" + bom + "3 4\n", 2, 1, "not a number"},        // a mark inside the file
        {bom + bom + "1 2\n", 1, 1, "not a number"},
        {bom + "1 oops\n", 1, 3, "'oops' is not a number"},     // columns after the mark
    };
    for (const BadText &c : cases) expectError(c);
}

TEST(SiteReader, EmptyInputHasNoSites) {
    std::istringstream in("");
    Sites sites;
    EXPECT_EQ(readSites(in, sites).line, 0u);
    EXPECT_TRUE(sites.x.empty());
}

TEST(SiteReader, DecimalTextRoundsOnceToFloat) {
    // 16777217 lies halfway between two floats; correct rounding gives the
    // even one, 0.1 its nearest float.
    std::istringstream in("16777217 0.1\n");
    Sites sites;
    ASSERT_EQ(readSites(in, sites).line, 0u);
    EXPECT_EQ(sites.x[0], 16777216.0f);
    EXPECT_EQ(sites.y[0], 0.1f);
}

TEST(SiteReader, BadLinesNameLineAndColumn) {
    const BadText cases[] = {
        {"1 2\nabc 3\n", 2, 1, "'abc' is not a number"},
        {"1 2\n3\n", 2, 2, "expected a y coordinate"},
        {"  1,  \n", 1, 7, "expected a y coordinate"},
        {"1 2 3\n", 1, 5, "unexpected text after the y coordinate: '3'"},
        {"1 2,\n", 1, 4, "unexpected text"},
        {",1 2\n", 1, 1, "expected a number, found ','"},
        {"1,,2\n", 1, 3, "expected a number, found ','"},
        {"# ok\n\n1 nan\n", 3, 3, "not a finite number"},
        {"inf 1\n", 1, 1, "not a finite number"},
        {"-infinity 1\n", 1, 1, "not a finite number"},
        {"1e39 0\n", 1, 1, "out of the range of a 32-bit float"},
        {"0 -1e39\n", 1, 3, "out of the range"},
        {"0x10 1\n", 1, 1, "not a number"},
        {"1 2x\n", 1, 3, "'2x' is not a number"},
        {"1 " + std::string(1000, '7') + "x\n", 1, 3, "'" + std::string(40, '7') + "...' is not a number"},
        {"+-1 2\n", 1, 1, "not a number"},
        {"- 2\n", 1, 1, "not a number"},
        {std::string("1 \0 2\n", 6), 1, 3, "NUL"},
    };
    for (const BadText &c : cases) expectError(c);
}

TEST(SiteReader, ArbitraryBytesGiveSitesOrAnErrorInsideTheText) {
    static const char bytes[] = "0123456789.-+eE, \t#xnaif\r\n\0\xff";
    const std::string alphabet(bytes, sizeof bytes - 1);
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        std::string text;
        const std::size_t length = rng() % 200;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[rng() % alphabet.size()];
        std::vector<std::string> lines;
        std::istringstream split(text);
        for (std::string line; std::getline(split, line);) lines.push_back(line);

        std::istringstream in(text);
        Sites sites;
        const ReadError error = readSites(in, sites);
        EXPECT_EQ(sites.x.size(), sites.y.size());
        if (error.line == 0) {
            EXPECT_LE(sites.x.size(), lines.size()) << "seed " << seed;
            for (std::size_t i = 0; i < sites.x.size(); ++i)
                EXPECT_TRUE(std::isfinite(sites.x[i]) && std::isfinite(sites.y[i])) << "seed " << seed;
        } else {
            ASSERT_LE(error.line, lines.size()) << "seed " << seed;
            EXPECT_GE(error.column, 1u) << "seed " << seed;
            EXPECT_LE(error.column, lines[error.line - 1].size() + 1) << "seed " << seed;
            EXPECT_FALSE(error.message.empty());
        }
    }
}

TEST(SiteReader, StopsAtTheSiteLimit) {
    std::istringstream in("1 1\n2 2\n\n3 3\n");
    Sites sites;
    const ReadError error = readSites(in, sites, 2);
    EXPECT_EQ(error.line, 4u);
    EXPECT_NE(error.message.find("too many sites"), std::string::npos);
}

}  // namespace
}  // namespace vcli
