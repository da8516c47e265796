// voronoi on uniform random sites, n = 10^3 .. 10^6: time per site.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/support/inputs.h"
#include "voronoi.h"

namespace {

void uniformSites(benchmark::State &state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const bench::SiteSet s = bench::makeSites(bench::Distribution::Uniform, n, 42);
    std::vector<float> x1(4 * n), y1(4 * n), x2(4 * n), y2(4 * n);
    int32_t segments = 0;
    for (auto _ : state) {
        segments = voronoi(int32_t(n), s.box.x1, s.box.x2, s.box.y1, s.box.y2, 0.0f, s.x.data(),
                           s.y.data(), x1.data(), y1.data(), x2.data(), y2.data());
        benchmark::DoNotOptimize(segments);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
    // Time per site in ns: the inverse rate, shown as its own column.
    state.counters["ns_per_site"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["segments"] = double(segments);
}

BENCHMARK(uniformSites)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
