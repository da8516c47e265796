/*
 * Passes small hand-made data to the writers and compares the text they put into a string stream.
 * Short formats are compared whole, while SVG and larger GeoJSON are searched for fragments whose
 * numbers can be worked out from the input. The number formatters are tested on their own as well,
 * since the exact strings expected elsewhere depend on them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <sstream>

#include "geojson_writer.h"
#include "number_parse.h"
#include "number_text.h"
#include "writers.h"

namespace vcli {
namespace {

TEST(Csv, ShortestTextReadsBackToTheSameBits) {
    // Includes the largest float, a subnormal (1e-38f) and a negative zero, where a round trip is
    // most easily lost.
    const float values[] = {0.1f, 1.0f / 3.0f, -0.0f, 16777216.0f, 3.4028235e38f, 1e-38f,
                            -123.456f};
    for (float v : values) {
        const std::string text = formatFloat(v);
        const FloatParse back = parseFloat(text);
        ASSERT_EQ(back.error, "") << text;
        // Compares bits because == would accept 0.0 for -0.0.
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
    // The box gives its larger x first, which the writer must sort out. The second segment has a
    // NaN end and must not be drawn.
    writeSvg(out, Box{10, -10, -5, 5}, {{0, -5, 0, 5}, {std::nanf(""), 0, 1, 1}}, sites);
    const std::string svg = out.str();
    // 20 x 10 box drawn 800 x 400, 12 px padding.
    EXPECT_NE(svg.find("width=\"824.00\" height=\"424.00\""), std::string::npos) << svg;
    // At 40 px per unit, x = 0 is 10 units from the left side: 12 + 10 * 40 = 412. The end at y =
    // -5 lands at 12 + 10 * 40 = 412 and the end at y = 5 at 12.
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
    // Both sides have length 0, so dividing by the longer one would put inf or nan into the text.
    writeSvg(out, Box{1, 1, 2, 2}, {}, Sites{{1}, {2}});
    EXPECT_EQ(out.str().find("nan"), std::string::npos);
    EXPECT_EQ(out.str().find("inf"), std::string::npos);
}

TEST(Csv, WithSitesAddsTheTwoIndices) {
    std::ostringstream out;
    // Pair j belongs to segment j; the indices follow the coordinates in the order given.
    writeCsvWithSites(out, {{1, -10, 1, 10}, {0.5f, 0, 2, 3}}, {{0, 1}, {4, 2}});
    EXPECT_EQ(out.str(), "1,-10,1,10,0,1\n0.5,0,2,3,4,2\n");
}

TEST(GeoJson, ClosedRingsWithTheirSiteAndNoEmptyCells) {
    Cells cells;
    // Cell i owns the vertices from offsets[i] up to but not including offsets[i + 1], so equal
    // neighbours mean an empty cell.
    cells.offsets = {0, 3, 3, 7};  // site 1 has no cell
    cells.x = {0, 1, 0, 1, 2, 2, 1};
    cells.y = {0, 0, 0.1, 0, 0, 1, 1};
    std::ostringstream out;
    writeGeoJson(out, cells);
    const std::string text = out.str();
    EXPECT_NE(text.find("{\"type\":\"FeatureCollection\",\"features\":["), std::string::npos);
    // The three stored vertices become four positions, because a GeoJSON ring must repeat its
    // first one at the end.
    EXPECT_NE(text.find("\"properties\":{\"site\":0},\"geometry\":{\"type\":\"Polygon\","
                        "\"coordinates\":[[[0,0],[1,0],[0,0.1],[0,0]]]}"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("\"site\":1"), std::string::npos);
    // The feature keeps site number 2 although the empty cell before it was skipped.
    EXPECT_NE(text.find("\"site\":2},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":"
                        "[[[1,0],[2,0],[2,1],[1,1],[1,0]]]}"),
              std::string::npos);
    // Shortest round-trip text of doubles.
    EXPECT_EQ(formatDouble(0.1), "0.1");
    EXPECT_EQ(formatDouble(2.0 / 3), "0.6666666666666666");
}

TEST(GeoJson, CoordinatesThatAreFloatsAreWrittenAsFloats) {
    // A box side is a float; its double is 0.3499999940395355, which
    // nobody typed.
    const std::pair<double, const char *> cases[] = {
        {double(0.35f), "0.35"},
        {double(1.0f / 3.0f), "0.33333334"},
        {double(-1e-40f), "-1e-40"},  // subnormal float
        {-0.0, "-0"},
        {0.35, "0.35"},
        {2.0 / 3, "0.6666666666666666"},
        {1e300, "1e+300"},          // beyond the float range
        {std::nextafter(double(0.35f), 1.0), "0.3499999940395356"},
    };
    for (const auto &[value, text] : cases) EXPECT_EQ(formatCoordinate(value), text) << value;

    Cells cells;
    cells.offsets = {0, 3};
    cells.x = {0, double(0.35f), 0};
    cells.y = {0, 0, double(0.35f)};
    std::ostringstream out;
    writeGeoJson(out, cells);
    EXPECT_NE(out.str().find("[[[0,0],[0.35,0],[0,0.35],[0,0]]]"), std::string::npos) << out.str();
}

TEST(Sites, HeaderThenShortestFloats) {
    std::ostringstream out;
    // 1e-40f is subnormal and -0.0f signed, and both must survive in the text.
    writeSites(out, Sites{{0.1f, -0.0f, 1e-40f}, {3, 16777216.0f, 0.35f}});
    EXPECT_EQ(out.str(), "x,y\n0.1,3\n-0,16777216\n1e-40,0.35\n");
}

TEST(Triangles, OneLineOfThreeSiteIndicesEach) {
    std::ostringstream out;
    writeTriangles(out, {{0, 1, 2}, {2, 1, 30}});
    EXPECT_EQ(out.str(), "0,1,2\n2,1,30\n");
    std::ostringstream none;
    writeTriangles(none, {});
    EXPECT_EQ(none.str(), "");
}

TEST(GeoJson, GraphEdgesAreLineStringsBetweenSharedVertices) {
    // Two sites, x = 0 and x = 2, in the box [-1, 3] x [0, 1]: the bisector
    // x = 1 and two pieces of the box's sides, which have no second site.
    PlanarGraph g;
    // Vertex 0 is (1, 0), where the bisector meets the lower side; all three edges refer to it by
    // index instead of repeating the point.
    g.x = {1, 1, -1, 3};
    g.y = {0, 1, 0, 0};
    g.vertex1 = {0, 2, 0};
    g.vertex2 = {1, 0, 3};
    g.site1 = {0, 0, 1};
    // A site2 of -1 stands for no second site and is written as null.
    g.site2 = {1, -1, -1};
    std::ostringstream out;
    writeGraphGeoJson(out, g);
    EXPECT_EQ(out.str(),
              "{\"type\":\"FeatureCollection\",\"features\":[\n"
              "{\"type\":\"Feature\",\"properties\":{\"vertex1\":0,\"vertex2\":1,\"site1\":0,\"site2\":1},"
              "\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[1,0],[1,1]]}},\n"
              "{\"type\":\"Feature\",\"properties\":{\"vertex1\":2,\"vertex2\":0,\"site1\":0,\"site2\":null},"
              "\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[-1,0],[1,0]]}},\n"
              "{\"type\":\"Feature\",\"properties\":{\"vertex1\":0,\"vertex2\":3,\"site1\":1,\"site2\":null},"
              "\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[1,0],[3,0]]}}\n"
              "]}\n");
    std::ostringstream empty;
    // Without edges the output is still a complete collection.
    writeGraphGeoJson(empty, PlanarGraph{});
    EXPECT_EQ(empty.str(), "{\"type\":\"FeatureCollection\",\"features\":[\n]}\n");
}

TEST(Svg, FillsEachCellUnderTheEdges) {
    Cells cells;
    // The second site has no vertices of its own, so just one polygon may appear.
    cells.offsets = {0, 4, 4};
    cells.x = {0, 1, 1, 0};
    cells.y = {0, 0, 1, 1};
    std::ostringstream out;
    writeSvg(out, Box{0, 1, 0, 1}, {}, Sites{{0.5f, 0.5f}, {0.5f, 0.5f}}, &cells);
    const std::string text = out.str();
    const size_t first = text.find("<polygon");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("<polygon", first + 1), std::string::npos) << "one cell is empty";
    // The box of side 1 is drawn at 800 px per unit; y = 0 becomes 812 and y = 1 becomes 12.
    EXPECT_NE(text.find("points=\"12.00,812.00 812.00,812.00 812.00,12.00 12.00,12.00\""),
              std::string::npos)
        << text;
    // SVG paints in document order, so a polygon written after the circles would cover them.
    EXPECT_LT(text.find("<polygon"), text.find("<circle"));
}

}  // namespace
}  // namespace vcli
