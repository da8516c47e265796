// voronoi-cli: reads or makes sites, runs the library on them and writes
// the segments as CSV and, on request, a picture, cells, triangles and the
// planar graph.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "default_box.h"
#include "diagram_run.h"
#include "geojson_writer.h"
#include "graph_run.h"
#include "voronoi.h"
#include "options.h"
#include "platform.h"
#include "random_sites.h"
#include "run_diagram.h"
#include "site_reader.h"
#include "writers.h"

namespace {

constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_FAILED = 1;

// An error the user can fix, with the exit status to report it under.
struct Failure {
    int status;
    std::string message;
};

vcli::Sites loadSites(const vcli::Options &o) {
    if (o.randomCount) return vcli::randomSites(*o.randomCount, o.seed, o.distribution);
    vcli::Sites sites;
    const bool fromStdin = o.inputPath.empty() || o.inputPath == "-";
    const std::string name = fromStdin ? "<stdin>" : o.inputPath;
    std::ifstream file;
    if (!fromStdin) {
        std::error_code ignored;
        if (std::filesystem::is_directory(o.inputPath, ignored))
            throw Failure{EXIT_BAD_INPUT, name + ": is a directory"};
        errno = 0;
        file.open(o.inputPath, std::ios::binary);
        if (!file) {
            const int reason = errno;
            throw Failure{EXIT_BAD_INPUT, name + ": cannot open for reading: " + vcli::systemReason(reason)};
        }
    } else if (vcli::standardInputIsTerminal()) {
        // Otherwise the tool seems to hang.
        std::cerr << "voronoi-cli: reading sites from the terminal, one 'x y' pair a line; end with "
                  << vcli::endOfInputKeys() << " (or give a FILE, see --help)\n";
    }
    std::istream &in = fromStdin ? std::cin : file;
    const vcli::ReadError error = vcli::readSites(in, sites, {o.xColumn, o.yColumn});
    if (error.line != 0) {
        throw Failure{EXIT_BAD_INPUT, name + ": line " + std::to_string(error.line) + ", column " +
                                          std::to_string(error.column) + ": " + error.message};
    }
    // An empty diagram of an empty file looks like success: most often the
    // file is not the one meant, or an earlier step wrote nothing.
    if (sites.x.empty()) throw Failure{EXIT_BAD_INPUT, name + ": no sites read"};
    return sites;
}

// A file to write, or standard output for an empty path or "-". Opened
// before the work starts, so that a bad path costs nothing.
class Output {
public:
    explicit Output(const std::string &path) : path_(path) {
        if (toStdout()) return;
        errno = 0;
        file_.open(path, std::ios::binary | std::ios::trunc);
        if (!file_) {
            const int reason = errno;
            throw Failure{EXIT_BAD_INPUT, path + ": cannot open for writing: " + vcli::systemReason(reason)};
        }
    }
    std::ostream &stream() { return toStdout() ? std::cout : file_; }
    void finish() {
        if (toStdout()) {
            std::cout.flush();
            if (!std::cout) throw Failure{EXIT_FAILED, "error writing to standard output"};
            return;
        }
        file_.close();
        if (!file_) throw Failure{EXIT_FAILED, path_ + ": error writing"};
    }

private:
    bool toStdout() const { return path_.empty() || path_ == "-"; }
    std::string path_;
    std::ofstream file_;
};

std::string formatMs(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", ms);
    return text;
}

int run(const vcli::Options &o) {
    // Sites first: an output file may be the input file.
    vcli::Sites sites = loadSites(o);
    const vcli::Box box = o.box ? *o.box : vcli::defaultBox(sites);
    Output csv(o.outPath);
    std::optional<Output> svg;
    if (!o.svgPath.empty()) svg.emplace(o.svgPath);
    std::optional<Output> geojson;
    if (!o.cellsPath.empty()) geojson.emplace(o.cellsPath);
    std::optional<Output> trianglesOut;
    if (!o.trianglesPath.empty()) trianglesOut.emplace(o.trianglesPath);
    std::optional<Output> graphOut;
    if (!o.graphPath.empty()) graphOut.emplace(o.graphPath);
    std::optional<Output> sitesOut;
    if (!o.sitesOutPath.empty()) sitesOut.emplace(o.sitesOutPath);

    // Relaxed in the input sites' box, which then stays the box of every
    // output: the relaxed sites' own bounding box would shrink with each run.
    double relaxMs = 0;
    if (o.relaxSteps > 0) {
        const auto relaxStart = std::chrono::steady_clock::now();
        sites = vcli::relaxSites(sites, box, o.relaxSteps);
        relaxMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - relaxStart)
                      .count();
    }

    if (sitesOut) {
        vcli::writeSites(sitesOut->stream(), sites);
        sitesOut->finish();
    }

    // The graph library gives the same segments, with their sites.
    const auto start = std::chrono::steady_clock::now();
    vcli::Edges edges;
    if (o.withSites)
        edges = vcli::runEdges(sites, box, o.minDistance);
    else
        edges.segments = vcli::runDiagram(sites, box, o.minDistance);
    const auto stop = std::chrono::steady_clock::now();
    std::vector<vcli::Segment> &segments = edges.segments;
    const std::size_t fromLibrary = segments.size();
    // A person reading the CSV or the picture wants each edge once.
    if (!o.raw) {
        const std::vector<std::size_t> kept = vcli::dedupeIndices(segments);
        vcli::Edges unique;
        unique.segments.reserve(kept.size());
        if (o.withSites) unique.sites.reserve(kept.size());
        for (std::size_t j : kept) {
            unique.segments.push_back(segments[j]);
            if (o.withSites) unique.sites.push_back(edges.sites[j]);
        }
        edges = std::move(unique);
    }

    if (o.withSites)
        vcli::writeCsvWithSites(csv.stream(), segments, edges.sites);
    else
        vcli::writeCsv(csv.stream(), segments);
    csv.finish();
    std::optional<vcli::Cells> cells;
    if (geojson || o.fillCells) cells = vcli::runCells(sites, box, o.minDistance);
    if (geojson) {
        vcli::writeGeoJson(geojson->stream(), *cells);
        geojson->finish();
    }
    if (trianglesOut || graphOut) {
        const vcli::Diagram diagram(sites, box);
        if (trianglesOut) {
            vcli::writeTriangles(trianglesOut->stream(), diagram.triangles());
            trianglesOut->finish();
        }
        if (graphOut) {
            vcli::writeGraphGeoJson(graphOut->stream(), diagram.graph());
            graphOut->finish();
        }
    }
    if (svg) {
        vcli::writeSvg(svg->stream(), box, segments, sites, o.fillCells ? &*cells : nullptr);
        svg->finish();
    }
    if (o.stats) {
        const double ms = std::chrono::duration<double, std::milli>(stop - start).count();
        std::string dropped;
        if (segments.size() != fromLibrary)
            dropped = " (the library's " + std::to_string(fromLibrary) + " less " +
                      std::to_string(fromLibrary - segments.size()) + " repeated or zero-length)";
        std::string relaxed;
        if (o.relaxSteps > 0)
            relaxed = "; " + std::to_string(o.relaxSteps) + " Lloyd steps, " + formatMs(relaxMs);
        std::fprintf(stderr, "voronoi-cli: %zu sites, %zu segments%s, %.3f ms%s\n", sites.x.size(),
                     segments.size(), dropped.c_str(), ms, relaxed.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    std::ios::sync_with_stdio(false);
    try {
        const vcli::ParsedOptions parsed =
            vcli::parseOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
        if (!parsed.error.empty()) {
            std::cerr << "voronoi-cli: " << parsed.error << "\n"
                      << "Try 'voronoi-cli --help'.\n";
            return EXIT_BAD_INPUT;
        }
        if (parsed.options.help) {
            std::cout << vcli::usageText();
            return 0;
        }
        if (parsed.options.version) {
            std::cout << "voronoi-cli " VORONOI_VERSION_STRING "\n";
            return 0;
        }
        return run(parsed.options);
    } catch (const Failure &failure) {
        std::cerr << "voronoi-cli: " << failure.message << "\n";
        return failure.status;
    } catch (const std::bad_alloc &) {
        std::cerr << "voronoi-cli: out of memory\n";
        return EXIT_FAILED;
    } catch (const std::exception &e) {
        std::cerr << "voronoi-cli: " << e.what() << "\n";
        return EXIT_FAILED;
    }
}
