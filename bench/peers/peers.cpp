// The peer comparison: voronoi, CGAL, Boost.Polygon and the sort floor on
// the same seeded inputs, in one process. Two sets of inputs: the
// distributions of inputs.h over a range of sizes (--dists, --sizes), and
// the structured site families of families.h at a few sizes (--families,
// --family-sizes). Prints one tab-separated row per (input, n, method):
//   set dist n method reps median_s ns_per_site segments length_sum peak_bytes
// where set is "dist" or "family".
//
// Time: the median of repeated runs, each on the same input, outputs
// written to four preallocated float arrays.
// Memory (distributions only; -1 elsewhere): what a method adds at its peak
// beyond its inputs and the four output arrays. Each figure comes from a
// fresh process (this program run with --memory): it builds the inputs,
// touches the output arrays, resets the kernel's peak-RSS mark
// (/proc/self/clear_refs), runs the method once and reads the new peak
// (VmHWM) minus the resident size before the run. A fresh process has no
// freed heap left over from earlier runs, so the figure counts every page
// the method touches, at page granularity.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../comma_list.h"
#include "../../tests/support/families.h"
#include "../diagram/memory_probe.h"
#include "peers.h"

namespace {

struct Method {
    const char *name;
    int32_t (*run)(const bench::SiteSet &, peers::Outputs &);
    size_t maxSites;
    size_t maxUniformSites;  // uniform sites go further: the comparison at 10^7
    bool onFamilies;         // a second CGAL variant would only double CGAL's slow cases
};

const std::vector<Method> &methods() {
    static const std::vector<Method> all = {
        {"voronoi", peers::runVoronoi, 10000000, 10000000, true},
#ifdef PEERS_HAVE_CGAL
        {"cgal", peers::runCgal, 1000000, 10000000, true},
        {"cgal-dual", peers::runCgalDual, 1000000, 1000000, false},
#endif
#ifdef PEERS_HAVE_BOOST
        {"boost", peers::runBoost, 1000000, 1000000, true},
#endif
        {"sort", peers::runSortFloor, 1000000, 10000000, true},
    };
    return all;
}

const Method *findMethod(const std::string &name) {
    for (const Method &m : methods())
        if (name == m.name) return &m;
    return nullptr;
}

bool findDistribution(const std::string &name, bench::Distribution &d) {
    for (bench::Distribution c : bench::ALL_DISTRIBUTIONS)
        if (name == bench::distributionName(c)) {
            d = c;
            return true;
        }
    return false;
}

bool findFamily(const std::string &name, bench::Family &f) {
    for (bench::Family c : bench::ALL_FAMILIES)
        if (name == bench::familyName(c)) {
            f = c;
            return true;
        }
    return false;
}

uint64_t seedFor(size_t n) { return 1000 + uint64_t(std::lround(std::log10(double(n)) * 10)); }

bench::SiteSet inputFor(bench::Distribution d, size_t n) { return bench::makeSites(d, n, seedFor(n)); }

peers::Outputs outputsFor(size_t n) {
    // Room for voronoi's 4n - 5 and any peer's 3n; vector zero-fills, so
    // every page is resident before a run.
    return peers::Outputs(4 * n + 4);
}

double lengthSum(const peers::Outputs &o, int32_t k) {
    double sum = 0;
    for (int32_t i = 0; i < k; ++i)
        sum += std::hypot(double(o.x2[i]) - o.x1[i], double(o.y2[i]) - o.y1[i]);
    return sum;
}

// Child side of the memory figure.
int measureMemory(const std::string &dist, size_t n, const std::string &method) {
    bench::Distribution d;
    const Method *m = findMethod(method);
    if (!findDistribution(dist, d) || m == nullptr) return 2;
    const bench::SiteSet s = inputFor(d, n);
    peers::Outputs out = outputsFor(n);
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
    }
    const long before = bench::statusKb("VmRSS:");
    const long hwmBefore = bench::statusKb("VmHWM:");
    volatile int32_t k = m->run(s, out);
    (void)k;
    const long peak = bench::statusKb("VmHWM:");
    // Without a reset (older kernels) the mark may predate the run.
    const long base = std::max(before, hwmBefore > before + 64 ? hwmBefore : before);
    std::printf("%ld\n", (peak - base) * 1024);
    return 0;
}

long long childMemory(const std::string &dist, size_t n, const std::string &method) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], 1);
        close(pipeFd[0]);
        const std::string nText = std::to_string(n);
        execl("/proc/self/exe", "peers", "--memory", dist.c_str(), nText.c_str(), method.c_str(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipeFd[1]);
    char buffer[64] = {0};
    const ssize_t got = read(pipeFd[0], buffer, sizeof buffer - 1);
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::atoll(buffer);
}

// Limits and repeats shared by every cell of one run.
struct Timing {
    double runLimit = 60.0;   // seconds one run may take before larger n are skipped
    double cellBudget = 8.0;  // seconds of repeats per (input, n, method)
    bool memory = true;
};

// Times the chosen methods on one input over its sizes, one row each.
// makeInput(n) builds the sites; memory figures (a fresh process each) only
// where memory is set.
template <typename MakeInput>
void timeInput(const char *set, const std::string &name, const std::vector<std::string> &sizes,
               const std::vector<const Method *> &chosen, const Timing &timing,
               bool uniform, bool memory, MakeInput makeInput) {
    std::vector<bool> tooSlow(chosen.size(), false);
    for (const std::string &nText : sizes) {
        const size_t n = std::strtoull(nText.c_str(), nullptr, 10);
        const bench::SiteSet s = makeInput(n);
        peers::Outputs out = outputsFor(n);
        for (size_t mi = 0; mi < chosen.size(); ++mi) {
            const Method &m = *chosen[mi];
            if (n > (uniform ? m.maxUniformSites : m.maxSites) || tooSlow[mi]) continue;
            std::vector<double> times;
            int32_t k = 0;
            double spent = 0;
            const int maxReps = n <= 10000 ? 21 : n <= 100000 ? 9 : n <= 1000000 ? 5 : 3;
            while (int(times.size()) < maxReps && (times.size() < 3 || spent < timing.cellBudget)) {
                const auto t0 = std::chrono::steady_clock::now();
                k = m.run(s, out);
                const double t =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                times.push_back(t);
                spent += t;
                if (t > timing.runLimit / 4) break;  // one slow run is figure enough
            }
            std::sort(times.begin(), times.end());
            const double median = times[times.size() / 2];
            if (median * 10 > timing.runLimit) tooSlow[mi] = true;
            const long long peak = memory ? childMemory(name, n, m.name) : -1;
            std::printf("%s\t%s\t%zu\t%s\t%zu\t%.6g\t%.4g\t%d\t%.9g\t%lld\n", set,
                        name.c_str(), n, m.name, times.size(), median, median * 1e9 / double(n), k,
                        lengthSum(out, k), peak);
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 5 && std::strcmp(argv[1], "--memory") == 0)
        return measureMemory(argv[2], std::strtoull(argv[3], nullptr, 10), argv[4]);
    if (argc == 2 && std::strcmp(argv[1], "--list-families") == 0) {
        for (bench::Family f : bench::ALL_FAMILIES) std::printf("%s\n", bench::familyName(f));
        return 0;
    }

    std::string dists = "uniform,clusters,jittered-grid,integer-grid,circle";
    std::string sizes = "1000,10000,100000,1000000,10000000";
    std::string families;
    std::string familySizes = "10000,100000";
    std::string only;
    Timing timing;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--dists") dists = value();
        else if (a == "--sizes") sizes = value();
        else if (a == "--families") families = value();
        else if (a == "--family-sizes") familySizes = value();
        else if (a == "--methods") only = value();
        else if (a == "--run-limit") timing.runLimit = std::atof(value().c_str());
        else if (a == "--budget") timing.cellBudget = std::atof(value().c_str());
        else if (a == "--no-memory") timing.memory = false;
        else {
            std::fprintf(stderr,
                         "usage: %s [--dists a,b|none] [--sizes n,m] [--families a,b|all|none] "
                         "[--family-sizes n,m] [--methods a,b] [--run-limit s] [--budget s] "
                         "[--no-memory] | --list-families\n",
                         argv[0]);
            return 2;
        }
    }
    std::vector<const Method *> chosen, onFamilies;
    for (const Method &m : methods())
        if (only.empty() || ("," + only + ",").find("," + std::string(m.name) + ",") !=
                                std::string::npos) {
            chosen.push_back(&m);
            if (m.onFamilies) onFamilies.push_back(&m);
        }

    // Check every name before the first (long) measurement.
    std::vector<bench::Distribution> distList;
    for (const std::string &name : bench::splitCommas(dists == "none" ? "" : dists)) {
        bench::Distribution d;
        if (!findDistribution(name, d)) {
            std::fprintf(stderr, "unknown distribution %s\n", name.c_str());
            return 2;
        }
        distList.push_back(d);
    }
    std::vector<bench::Family> familyList;
    for (const std::string &name : bench::splitCommas(families == "none" ? "" : families)) {
        bench::Family f;
        if (name == "all") {
            familyList.insert(familyList.end(), std::begin(bench::ALL_FAMILIES),
                              std::end(bench::ALL_FAMILIES));
        } else if (findFamily(name, f)) {
            familyList.push_back(f);
        } else {
            std::fprintf(stderr, "unknown family %s\n", name.c_str());
            return 2;
        }
    }

    std::printf("set\tdist\tn\tmethod\treps\tmedian_s\tns_per_site\tsegments\tlength_sum\t"
                "peak_bytes\n");
    std::fflush(stdout);
    for (bench::Distribution d : distList)
        timeInput("dist", bench::distributionName(d), bench::splitCommas(sizes), chosen, timing,
                  d == bench::Distribution::Uniform, timing.memory,
                  [d](size_t n) { return inputFor(d, n); });
    for (bench::Family f : familyList)
        timeInput("family", bench::familyName(f), bench::splitCommas(familySizes), onFamilies, timing, false, false,
                  [f](size_t n) { return bench::makeFamily(f, n, seedFor(n)); });
    return 0;
}
