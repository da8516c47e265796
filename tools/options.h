// The command line of voronoi-cli.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "random_sites.h"
#include "records.h"

namespace vcli {

struct Options {
    std::string inputPath;  // empty or "-": standard input
    std::optional<std::int64_t> randomCount;
    std::uint64_t seed = 1;
    Distribution distribution = Distribution::Uniform;
    std::string xColumn, yColumn;  // --columns X,Y; empty: the columns named x and y
    std::optional<Box> box;
    float minDistance = 0;
    std::string outPath;  // empty: standard output
    std::string svgPath;  // empty: no picture
    bool raw = false;     // the library's segments as they are: no dedupe
    bool dedupe = false;  // --dedupe given: the default, kept for old command lines
    bool withSites = false;  // two site indices on each CSV line
    std::string cellsPath;   // empty: no GeoJSON cells
    bool fillCells = false;  // the SVG fills each cell
    std::string trianglesPath;  // empty: no Delaunay triangles
    std::string graphPath;      // empty: no GeoJSON graph
    std::int32_t relaxSteps = 0;  // Lloyd steps applied to the sites first
    std::string sitesOutPath;     // empty: the sites are not written
    bool stats = false;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good
};

ParsedOptions parseOptions(const std::vector<std::string> &args);

const char *usageText();

}  // namespace vcli
