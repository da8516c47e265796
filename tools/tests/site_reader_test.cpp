/*
 * Feeds readSites text through string streams and checks either the floats it stores or the place
 * and wording of the error it returns. An error line of 0 means success. Accepted texts mostly
 * encode the same two sites, (1, 2) and (3, 4), so one pair of expected vectors serves whole
 * tables; refused texts go through expectError. A seeded test at the end of the format checks
 * feeds random bytes and asserts only what must hold for arbitrary input.
 */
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
    // Both count from 1, and the column counts bytes. Something missing at the end of a line is
    // reported one past its last byte.
    std::size_t line, column;
    std::string messagePart;
};

// Matches only a part of the message, so a case can pin the wording it cares about and leave the
// rest free. The contents of sites after a failure are not checked.
void expectError(const BadText &c, const ReadOptions &options = {}) {
    std::istringstream in(c.text);
    Sites sites;
    const ReadError error = readSites(in, sites, options);
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
    EXPECT_NE(error.message.find(c.messagePart), std::string::npos)
        << c.text << " gave: " << error.message;
}

TEST(SiteReader, ReadsBothSeparatorsCommentsAndBlankLines) {
    // Eight lines give five sites: the header comment, the empty line and the line holding only a
    // tab add none. The last line has no newline and must still be read.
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
    // The vector comparison above cannot see a lost sign, because -0.0f == 0.0f.
    EXPECT_TRUE(std::signbit(sites.x[3]));
}

TEST(SiteReader, SkipsAByteOrderMarkAndOneHeaderOfColumnNames) {
    const std::string bom = "\xEF\xBB\xBF";
    // With two columns of arbitrary names and no options, the values are taken in file order:
    // 'lon' and 'lat' work here without being named x and y.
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
    // A header with no rows is a success with no sites, not an error.
    std::istringstream onlyHeader("x,y\n");
    Sites none;
    EXPECT_EQ(readSites(onlyHeader, none).line, 0u);
    EXPECT_TRUE(none.x.empty());
}

TEST(SiteReader, OnlyAFirstLineOfNamesIsAHeader) {
    const std::string bom = "\xEF\xBB\xBF";
    // A first line passes as a header only if none of its fields reads as a number. 'nan' and
    // 'inf' do read as numbers, so 'nan,inf' is reported as bad coordinates. After a byte order
    // mark columns start again at 1: 'oops' in the last case is at 3, not 6.
    const BadText cases[] = {
        {"1 2\nx,y\n", 2, 1, "'x' is not a number"},            // not the first line
        {"x,y\nx,y\n", 2, 1, "'x' is not a number"},            // one header only
        {"x 5\n", 1, 1, "'x' is not a number"},                  // holds a number
        {"5 y\n", 1, 3, "'y' is not a number"},
        {"x\n", 1, 1, "'x' is not a number"},                  // one name
        {"nan,inf\n", 1, 1, "not a finite number"},            // coordinates, not names
        {"1x,2y\n", 1, 1, "'1x' is not a number"},
        {"1 2\n" + bom + "3 4\n", 2, 1, "not a number"},        // a mark inside the file
        {bom + bom + "1 2\n", 1, 1, "not a number"},
        {bom + "1 oops\n", 1, 3, "'oops' is not a number"},     // columns after the mark
    };
    for (const BadText &c : cases) expectError(c);
}

// Files with more columns than the sites', as pandas' to_csv, databases
// and spreadsheets write them: the header names the sites' columns.
TEST(SiteReader, TakesTheColumnsNamedXAndYFromAHeader) {
    // The rows are arranged so that picking columns by position would give wrong sites. In
    // 'Y,name,X' the row 2,"Paris, France",1 has its x last, and the quoted comma must not add a
    // field. A doubled quote inside quotes stands for one quote, while a quote inside an unquoted
    // field is plain text. The trailing commas give header and rows a third, empty field, so the
    // counts still agree.
    const std::string goods[] = {
        ",x,y\n0,1,2\n1,3,4\n",                                   // pandas' default
        "Unnamed: 0,x,y\n0,1,2\n1,3,4\n",                         // ... read and written again
        "id,x,y\n7,1,2\n8,3,4\n",
        "x,y,z\n1,2,9\n3,4,9\n",
        "Y,name,X\n2,\"Paris, France\",1\n4,b,3\n",                // any order, any case
        "y x\n2 1\n4 3\n",
        "id x y  # names\n0 1 2\n\n# more\n1 3 4\n",
        "name,x,y\n\"a \"\"b\"\" # not a comment\",1,2\n,3,4\n",  // quotes, an empty field
        "x,y\n\"1\",\"2\"\n3,4\n",                                // quoted numbers
        "x,y,\n1,2,\n3,4,\n",                                     // a trailing comma on each line
        "x,y,height\n1,2,5'6\"\n3,4,\"6'1\"\"\"\n",                  // quotes inside a field
        "\xE5\x90\x8D,x,y\n\xC3\xA4,1,2\n\xC3\xB6,3,4\n",           // UTF-8 names
    };
    for (const std::string &text : goods) {
        std::istringstream in(text);
        Sites sites;
        const ReadError error = readSites(in, sites);
        EXPECT_EQ(error.line, 0u) << text << " gave: " << error.message;
        EXPECT_EQ(sites.x, (std::vector<float>{1, 3})) << text;
        EXPECT_EQ(sites.y, (std::vector<float>{2, 4})) << text;
    }
}

TEST(SiteReader, ColumnsChosenByName) {
    // The options hold the name of the x column, then that of the y column. In the second case
    // {"y", "x"} swaps them, so the row 2,1 becomes the site (1, 2). 'LON' finds 'lon', so case is
    // ignored here too.
    const std::pair<std::string, ReadOptions> goods[] = {
        {"lon,lat,x,y\n1,2,0,0\n3,4,0,0\n", {"LON", "lat"}},
        {"x,y\n2,1\n4,3\n", {"y", "x"}},
        // The first line is the header, even where a name looks like a number.
        {"id,2020,x\n0,2,1\n1,4,3\n", {"x", "2020"}},
    };
    for (const auto &[text, options] : goods) {
        std::istringstream in(text);
        Sites sites;
        const ReadError error = readSites(in, sites, options);
        EXPECT_EQ(error.line, 0u) << text << " gave: " << error.message;
        EXPECT_EQ(sites.x, (std::vector<float>{1, 3})) << text;
        EXPECT_EQ(sites.y, (std::vector<float>{2, 4})) << text;
    }
    expectError({"x,y\n1,2\n", 1, 1, "no column named 'lon' (its columns: 'x', 'y'); --columns names"},
                {"lon", "lat"});
    // Naming columns makes the first line a header even if it is all numbers, so '1' and '2' are
    // listed as column names.
    expectError({"1,2\n3,4\n", 1, 1, "no column named 'x' (its columns: '1', '2')"}, {"x", "y"});
}

TEST(SiteReader, LinesAfterAHeaderMatchIt) {
    // Row errors point at the field: '0,1' is three bytes long, so its missing third field is at
    // column 4, and the surplus field of '0,1,2,3' starts at column 7. A missing column is
    // reported at the start of the header, a duplicate one at its second occurrence. Messages keep
    // the header's own spelling, hence 'Y' in the nan case.
    const BadText cases[] = {
        {",x,y\n0,1\n", 2, 4, "expected 3 fields as in the header row (line 1), found 2"},
        {",x,y\n0,1,2,3\n", 2, 7, "expected 3 fields as in the header row (line 1), found 4"},
        {"id,x,y\n0,1,\n", 2, 5, "expected a number, found an empty field (column 'y')"},
        {"id,x,y\n0,oops,2\n", 2, 3, "'oops' is not a number (column 'x')"},
        {"X,Y,z\n1 nan 3\n", 2, 3, "'nan' is not a finite number (column 'Y')"},
        {"id,lon,lat\n0,1,2\n", 1, 1,
         "the header row has no column named 'x' (its columns: 'id', 'lon', 'lat'); "
         "name the columns of the sites with --columns X,Y"},
        {"x,z\n1,2\n", 1, 1, "no column named 'y'"},
        {"a,b,c\n1 2 3\n", 1, 1, "no column named 'x'"},
        {"x,y,x\n1,2,3\n", 1, 5, "more than one column named 'x'"},
        {"name,x,y\n\"open,1,2\n", 2, 1, "a quote that does not close on this line"},
        {"name,x,y\n\"a\"b,1,2\n", 2, 4, "unexpected text after a quoted field"},
    };
    for (const BadText &c : cases) expectError(c);
}

TEST(SiteReader, AFirstLineThatIsNoSitesLineSaysWhatWasExpected) {
    const std::string expected =
        "expected two numbers a line ('x y' or 'x,y'), or a header row naming columns x and y";
    const BadText cases[] = {
        {"name;x;y\n", 1, 1, "'name;x;y' is not a number; " + expected},
        {"1 2 3\n", 1, 5, "unexpected text after the y coordinate: '3'; " + expected},
        {"# about\n5\n", 2, 2, "expected a y coordinate after the x coordinate; " + expected},
    };
    for (const BadText &c : cases) expectError(c);
    // Not on later lines, nor for a number out of range.
    for (const char *text : {"1 2\n1 2 3\n", "nan 1\n", "1e39 1\n"}) {
        std::istringstream in(text);
        Sites sites;
        const ReadError error = readSites(in, sites);
        EXPECT_NE(error.line, 0u) << text;
        EXPECT_EQ(error.message.find("expected two numbers"), std::string::npos) << error.message;
    }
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
    // The literal 16777216 is 2^24; above it neighbouring floats are 2 apart, so 16777217 has no
    // float of its own.
    EXPECT_EQ(sites.x[0], 16777216.0f);
    EXPECT_EQ(sites.y[0], 0.1f);
}

TEST(SiteReader, BadLinesNameLineAndColumn) {
    // '  1,  ' has six bytes, so the missing y is reported at column 7. In '1,,2' the error is at
    // the second comma, where a number should have started. 1e39 is finite as a double but above
    // the largest float, about 3.4e38. A long bad field is quoted up to 40 characters and then cut
    // with '...'. The NUL case passes its length, 6, because a string built from the bare literal
    // would end at the NUL.
    const BadText cases[] = {
        {"1 2\nabc 3\n", 2, 1, "'abc' is not a number"},
        {"1 2\n3\n", 2, 2, "expected a y coordinate"},
        {"  1,  \n", 1, 7, "expected a y coordinate"},
        {"1 2 3\n", 1, 5, "unexpected text after the y coordinate: '3'"},
        {"1 2,\n", 1, 1, "'1 2' is not a number"},  // a line with a comma is split at commas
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
    static const char bytes[] = "0123456789.-+eE, \t#xynaif_\"\r\n\0\xff";
    // The length is given explicitly to keep the NUL inside the alphabet; subtracting 1 drops only
    // the literal's own terminator.
    const std::string alphabet(bytes, sizeof bytes - 1);
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        // A fresh generator per text means the seed printed on failure is enough to rebuild that
        // text.
        std::mt19937 rng(seed);
        std::string text;
        const std::size_t length = rng() % 200;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[rng() % alphabet.size()];
        // Split again with getline, so that the reported line and column can be checked against
        // the real lines.
        std::vector<std::string> lines;
        std::istringstream split(text);
        for (std::string line; std::getline(split, line);) lines.push_back(line);

        std::istringstream in(text);
        Sites sites;
        const ReadError error = readSites(in, sites);
        // Holds after an error too: a failing line must not leave an x without its y.
        EXPECT_EQ(sites.x.size(), sites.y.size());
        if (error.line == 0) {
            // Only an upper bound, as blank lines, comments and a header give no site.
            EXPECT_LE(sites.x.size(), lines.size()) << "seed " << seed;
            for (std::size_t i = 0; i < sites.x.size(); ++i)
                EXPECT_TRUE(std::isfinite(sites.x[i]) && std::isfinite(sites.y[i])) << "seed " << seed;
        } else {
            // Has to stop the test on failure, since the line number is used as an index below.
            ASSERT_LE(error.line, lines.size()) << "seed " << seed;
            EXPECT_GE(error.column, 1u) << "seed " << seed;
            // The extra 1 admits the position just past the end, where missing fields are
            // reported.
            EXPECT_LE(error.column, lines[error.line - 1].size() + 1) << "seed " << seed;
            EXPECT_FALSE(error.message.empty());
        }
    }
}

TEST(SiteReader, StopsAtTheSiteLimit) {
    std::istringstream in("1 1\n2 2\n\n3 3\n");
    Sites sites;
    const ReadError error = readSites(in, sites, {}, 2);
    EXPECT_EQ(error.line, 4u);
    EXPECT_NE(error.message.find("too many sites"), std::string::npos);
}

}  // namespace
}  // namespace vcli
