/*
 * Checks parseOptions by passing it argument lists, without a program name in front, and looking
 * at the options and the error text that come back. Good command lines are checked field by field,
 * with defaults covered by an empty list. Bad ones sit in a table that pairs the arguments with a
 * piece of the message they must produce, so a change to the wording of an error has to be matched
 * there.
 */
#include <gtest/gtest.h>

#include "options.h"

namespace vcli {
namespace {

TEST(Options, ReadsEveryOption) {
    // The box values -10 and -5 start with a dash, so this also shows that an option's values are
    // taken as numbers and not mistaken for further options.
    const ParsedOptions p = parseOptions({"--random", "50", "--seed", "7", "--distribution",
                                          "clusters", "--box", "-10", "10", "-5", "5",
                                          "--min-distance", "0.5", "--out", "a.csv", "--svg",
                                          "a.svg", "--dedupe", "--stats", "--with-sites",
                                          "--cells", "a.geojson", "--fill-cells", "--triangles",
                                          "a.tri", "--graph", "g.geojson", "--relax", "3", "--sites-out", "s.csv"});
    // Stops the test here on a parse error, so that the field checks below don't run on options
    // from a rejected command line.
    ASSERT_EQ(p.error, "");
    const Options &o = p.options;
    EXPECT_EQ(*o.randomCount, 50);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.distribution, Distribution::Clusters);
    // An ASSERT and not an EXPECT, because the next lines dereference the optional.
    ASSERT_TRUE(o.box);
    // The four values all differ, so any mix-up in the order x1, x2, y1, y2 would show.
    EXPECT_EQ(o.box->x1, -10);
    EXPECT_EQ(o.box->x2, 10);
    EXPECT_EQ(o.box->y1, -5);
    EXPECT_EQ(o.box->y2, 5);
    // 0.5 has an exact float value, so plain equality is enough.
    EXPECT_EQ(o.minDistance, 0.5f);
    EXPECT_EQ(o.outPath, "a.csv");
    EXPECT_EQ(o.svgPath, "a.svg");
    EXPECT_TRUE(o.dedupe && o.stats);
    EXPECT_TRUE(o.withSites && o.fillCells);
    EXPECT_EQ(o.cellsPath, "a.geojson");
    EXPECT_EQ(o.trianglesPath, "a.tri");
    EXPECT_EQ(o.graphPath, "g.geojson");
    EXPECT_EQ(o.relaxSteps, 3);
    EXPECT_EQ(o.sitesOutPath, "s.csv");
}

TEST(Options, HelpAndVersionAreFlags) {
    EXPECT_TRUE(parseOptions({"--version"}).options.version);
    EXPECT_TRUE(parseOptions({"-h"}).options.help);
    EXPECT_FALSE(parseOptions({}).options.version);
    EXPECT_TRUE(parseOptions({"--raw"}).options.raw);
    // Blanks around each name are trimmed but the case is kept: " Lon , lat" gives "Lon" and
    // "lat". Ignoring case is left to readSites, which lowers both names when it searches the
    // header.
    const Options columns = parseOptions({"--columns", " Lon , lat"}).options;
    EXPECT_EQ(columns.xColumn, "Lon");
    EXPECT_EQ(columns.yColumn, "lat");
    EXPECT_FALSE(parseOptions({}).options.raw);
}

TEST(Options, DefaultsReadStandardInput) {
    const ParsedOptions p = parseOptions({});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.inputPath, "");
    // Both are optionals; the check fails if either one holds a value.
    EXPECT_FALSE(p.options.randomCount || p.options.box);
    EXPECT_EQ(p.options.relaxSteps, 0);
    // A lone dash is taken as the input path and kept as written, not refused as an unknown
    // option.
    EXPECT_EQ(parseOptions({"-"}).options.inputPath, "-");
}

TEST(Options, RejectsBadCommandLines) {
    // Each entry needs at least one argument, since the failure message below prints the first.
    // Several values sit just past a limit: 536870914 sites is one over the maximum named in the
    // message, and 2147483648 steps is one more than the 32-bit relaxSteps can hold. The pair x,X
    // is refused because header names are matched without regard to case, so both would pick the
    // same column.
    const std::pair<std::vector<std::string>, const char *> cases[] = {
        {{"--random"}, "--random needs a value"},
        {{"--random", "-3"}, "not a non-negative integer"},
        {{"--random", "1e3"}, "not a non-negative integer"},
        {{"--random", "536870914"}, "at most 536870913 sites"},
        {{"--random", "99999999999999999999999"}, "not a non-negative integer"},
        {{"--seed", "x"}, "not a non-negative integer"},
        {{"--distribution", "normal"}, "'normal' is not uniform, clusters or grid"},
        {{"--box", "0", "1", "2"}, "--box needs four numbers"},
        {{"--box", "0", "1", "2", "y"}, "--box: 'y' is not a number"},
        {{"--box", "0", "0", "2", "3"}, "(no area)"},
        // The bindings' order, xmin ymin xmax ymax, and ends swapped.
        {{"--box", "10", "20", "90", "80"},
         "--box must be X1 X2 Y1 Y2 (x range, then y range) with X1 < X2 and Y1 < Y2, got 10 20 90 80; "
         "note that the Python and JavaScript bindings take the other order, xmin ymin xmax ymax"},
        {{"--box", "10", "-10", "-5", "5"}, "with X1 < X2 and Y1 < Y2, got 10 -10 -5 5"},
        {{"--box", "-10", "10", "5", "-5"}, "with X1 < X2 and Y1 < Y2, got -10 10 5 -5"},
        {{"--box", "1", "1.00000001", "0", "1"}, "got 1 1 0 1 (no area)"},  // equal as floats
        {{"--box", "0", "nan", "2", "3"}, "not a finite number"},
        {{"--min-distance", "-1"}, "must not be negative"},
        {{"--min-distance", "inf"}, "not a finite number"},
        {{"--out", ""}, "empty file name"},
        {{"--svg"}, "--svg needs a value"},
        {{"--cells", ""}, "empty file name"},
        {{"--fill-cells"}, "give --svg FILE too"},
        {{"--triangles"}, "--triangles needs a value"},
        {{"--graph", ""}, "--graph: empty file name"},
        {{"--relax"}, "--relax needs a value"},
        {{"--sites-out", ""}, "--sites-out: empty file name"},
        {{"--relax", "-1"}, "--relax: '-1' is not a non-negative integer"},
        {{"--relax", "2147483648"}, "--relax: at most 2147483647 steps"},
        {{"--columns"}, "--columns needs a value"},
        {{"--columns", "lon"}, "--columns needs two column names of the header, X,Y (such as lon,lat), got 'lon'"},
        {{"--columns", "lon,"}, "needs two column names"},
        {{"--columns", "a,b,c"}, "needs two column names"},
        {{"--columns", "x,X"}, "the x and y columns must differ"},
        {{"--random", "3", "--columns", "a,b"}, "not with --random"},
        {{"--dedupe", "--raw"}, "--raw keeps what --dedupe drops: give one of them"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"a.txt", "b.txt"}, "more than one input file"},
        {{"a.txt", "--random", "3"}, "either an input file or --random"},
    };
    for (const auto &[args, messagePart] : cases) {
        const ParsedOptions p = parseOptions(args);
        // Looks for the piece anywhere in the message, so the text around it may change freely. A
        // command line that is wrongly accepted fails too, as an empty error contains none of the
        // pieces.
        EXPECT_NE(p.error.find(messagePart), std::string::npos)
            << args.front() << " gave: '" << p.error << "'";
    }
}

}  // namespace
}  // namespace vcli
