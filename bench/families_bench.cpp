// Quick check of voronoi's cost on every site family: the median time per
// site at each size, the growth exponent of the total time between
// consecutive sizes and the time per site over uniform's at the largest
// size. A few minutes at most; it measures, it does not judge (no test
// runs it).
//
//   families_bench [--sizes 10000,100000] [--families a,b|all] [--reps 5]
//
// Prints a markdown table. Uniform is always timed, for the ratio.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "comma_list.h"
#include "../tests/support/families.h"
#include "voronoi.h"

namespace {

constexpr uint64_t SEED = 10;
// Repeats stop early once a cell has taken this long (a slow engine).
constexpr double CELL_SECONDS = 10.0;

struct Options {
    std::vector<size_t> sizes = {10000, 100000};
    std::vector<bench::Family> families;
    int reps = 5;
};

bool parseFamilies(const std::string &text, std::vector<bench::Family> &out) {
    out.clear();
    for (const std::string &name : bench::splitCommas(text)) {
        if (name == "all") {
            out.assign(std::begin(bench::ALL_FAMILIES), std::end(bench::ALL_FAMILIES));
            continue;
        }
        bool found = false;
        for (bench::Family f : bench::ALL_FAMILIES)
            if (name == bench::familyName(f)) {
                out.push_back(f);
                found = true;
            }
        if (!found) {
            std::fprintf(stderr, "unknown family %s\n", name.c_str());
            return false;
        }
    }
    return !out.empty();
}

bool parseOptions(int argc, char **argv, Options &o) {
    o.families.assign(std::begin(bench::ALL_FAMILIES), std::end(bench::ALL_FAMILIES));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        if (a == "--sizes") {
            o.sizes.clear();
            for (const std::string &s : bench::splitCommas(v)) {
                const unsigned long long n = std::strtoull(s.c_str(), nullptr, 10);
                if (n < 2 || n > 50000000) return false;
                o.sizes.push_back(size_t(n));
            }
            if (o.sizes.empty()) return false;
        } else if (a == "--families") {
            if (!parseFamilies(v, o.families)) return false;
        } else if (a == "--reps") {
            o.reps = std::atoi(v.c_str());
            if (o.reps < 1) return false;
        } else {
            return false;
        }
    }
    return true;
}

struct Buffers {
    std::vector<float> x1, y1, x2, y2;
    explicit Buffers(size_t n) : x1(4 * n), y1(4 * n), x2(4 * n), y2(4 * n) {}
};

// Median wall time of one call on the family's sites.
double medianSeconds(bench::Family f, size_t n, int reps, Buffers &out, int64_t &checksum) {
    const bench::SiteSet s = bench::makeFamily(f, n, SEED);
    std::vector<double> times;
    double spent = 0;
    while (int(times.size()) < reps && (times.empty() || spent < CELL_SECONDS)) {
        const auto t0 = std::chrono::steady_clock::now();
        const int32_t k = voronoi(int32_t(s.size()), s.box.x1, s.box.x2, s.box.y1, s.box.y2, 0.0f,
                                  s.x.data(), s.y.data(), out.x1.data(), out.y1.data(),
                                  out.x2.data(), out.y2.data());
        const double t =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        checksum += k;
        times.push_back(t);
        spent += t;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
    Options o;
    if (!parseOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s [--sizes n,m] [--families a,b|all] [--reps r]\n", argv[0]);
        return 2;
    }
    Buffers out(*std::max_element(o.sizes.begin(), o.sizes.end()));
    int64_t checksum = 0;

    std::vector<double> uniform;
    for (size_t n : o.sizes)
        uniform.push_back(medianSeconds(bench::Family::Uniform, n, o.reps, out, checksum));

    std::printf("voronoi, median of %d runs, ns per site (seed %llu)\n\n", o.reps,
                static_cast<unsigned long long>(SEED));
    std::printf("| family |");
    for (size_t n : o.sizes) std::printf(" n = %zu |", n);
    for (size_t i = 1; i < o.sizes.size(); ++i) std::printf(" growth %zu→%zu |", o.sizes[i - 1], o.sizes[i]);
    std::printf(" ÷ uniform at %zu |\n|---|", o.sizes.back());
    for (size_t i = 0; i < 2 * o.sizes.size(); ++i) std::printf("---:|");
    std::printf("\n");
    std::fflush(stdout);

    for (bench::Family f : o.families) {
        std::vector<double> t;
        if (f == bench::Family::Uniform) t = uniform;
        else
            for (size_t n : o.sizes) t.push_back(medianSeconds(f, n, o.reps, out, checksum));
        std::printf("| %s |", bench::familyName(f));
        for (size_t i = 0; i < o.sizes.size(); ++i)
            std::printf(" %.0f |", t[i] * 1e9 / double(o.sizes[i]));
        for (size_t i = 1; i < o.sizes.size(); ++i)
            std::printf(" n^%.2f |", std::log(t[i] / t[i - 1]) /
                                         std::log(double(o.sizes[i]) / double(o.sizes[i - 1])));
        std::printf(" %.2f |\n", t.back() / uniform.back());
        std::fflush(stdout);
    }
    // The count keeps the calls observable.
    std::printf("\n%lld segments over all runs\n", static_cast<long long>(checksum));
    return 0;
}
