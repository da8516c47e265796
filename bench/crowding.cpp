// Growth of voronoi's time on inputs that defeat the beach-line hash: all
// sites on one x (the hash has no x range, so every search would start at
// the left end of the line), or all but two crowded into one strip of the
// hash. Every search walks, so these cases grow about quadratically; the
// table shows how they grow. Prints one row per
// (case, n):
//   case n seconds ns_per_site
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/support/inputs.h"
#include "voronoi.h"

namespace {

bench::SiteSet crowd(const std::string &name, size_t n, bench::Random &rng) {
    bench::SiteSet s;
    s.box = {0, 1000, 0, 1000};
    if (name == "shared-x") {
        for (size_t i = 0; i < n; ++i) {
            s.x.push_back(500.0f);
            s.y.push_back(float(rng.uniform(0, 1000)));
        }
    } else if (name == "edge-strip" || name == "inner-strip") {
        // A strip 1 unit wide, at the left edge or in the middle, and two
        // sites that stretch the x range to the whole box. The hash has
        // 2*sqrt(n) strips of 1000 / (2*sqrt(n)) units: wider than 1 up to
        // n = 250000.
        const double x0 = name == "edge-strip" ? 0.0 : 500.0;
        s.x.push_back(0.0f);
        s.y.push_back(500.0f);
        s.x.push_back(1000.0f);
        s.y.push_back(500.0f);
        while (s.x.size() < n) {
            s.x.push_back(float(x0 + rng.uniform(0, 1)));
            s.y.push_back(float(rng.uniform(0, 1000)));
        }
    } else {
        s = bench::makeSites(bench::Distribution::Uniform, n, rng.next());
    }
    return s;
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<size_t> sizes = {1000, 3000, 10000, 30000, 100000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoull(argv[i], nullptr, 10));
    }
    std::printf("case\tn\tseconds\tns_per_site\n");
    for (const char *name : {"uniform", "shared-x", "edge-strip", "inner-strip"}) {
        for (size_t n : sizes) {
            bench::Random rng(77 + n);
            const bench::SiteSet s = crowd(name, n, rng);
            std::vector<float> x1(4 * n), y1(4 * n), x2(4 * n), y2(4 * n);
            std::vector<double> times;
            for (int rep = 0; rep < 3; ++rep) {
                const auto t0 = std::chrono::steady_clock::now();
                voronoi(int32_t(n), s.box.x1, s.box.x2, s.box.y1, s.box.y2, 0.0f, s.x.data(),
                        s.y.data(), x1.data(), y1.data(), x2.data(), y2.data());
                times.push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                if (times.back() > 5) break;
            }
            std::sort(times.begin(), times.end());
            const double t = times[times.size() / 2];
            std::printf("%s\t%zu\t%.6g\t%.4g\n", name, n, t, t * 1e9 / double(n));
            std::fflush(stdout);
        }
    }
    return 0;
}
