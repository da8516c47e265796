// Allocation failure at every point of a run: whichever allocation fails,
// the run must end with an empty output list, leave the generator fit for
// another run, and leak nothing (LeakSanitizer checks that in the asan
// build).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "diagram_generator.h"
#include "support/generator_segments.h"

namespace vor {
namespace {

struct Input {
    const char *name;
    std::vector<float> xs, ys;
    float box[4];
};

bool run(DiagramGenerator &g, const Input &in) {
    const auto n = static_cast<int32_t>(in.xs.size());
    return g.generate(in.xs.data(), in.ys.data(), n, in.box[0], in.box[1], in.box[2], in.box[3],
                      0);
}

Input line(const char *name, int32_t n, bool vertical) {
    Input in{name, {}, {}, {-5, 50, -5, 50}};
    for (int32_t i = 0; i < n; ++i) {
        const float along = static_cast<float>(i);
        in.xs.push_back(vertical ? 3.0f : along);
        in.ys.push_back(vertical ? along : 3.0f);
    }
    return in;
}

Input uniform(const char *name, int32_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> coordinate(-100, 100);
    Input in{name, {}, {}, {-120, 120, -120, 120}};
    for (int32_t i = 0; i < n; ++i) {
        in.xs.push_back(coordinate(rng));
        in.ys.push_back(coordinate(rng));
    }
    return in;
}

std::vector<Input> representativeInputs() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Input> inputs = {
        {"three sites", {0, 4, 2}, {0, 0, 3}, {-10, 10, -10, 10}},
        {"unit square", {0, 1, 0, 1}, {0, 0, 1, 1}, {-10, 10, -10, 10}},
        {"one site repeated", std::vector<float>(40, 2.5f), std::vector<float>(40, -1.0f),
         {-10, 10, -10, 10}},
        line("vertical line", 60, true),
        line("horizontal line", 60, false),
        {"non-finite sites",
         {0, nan, 3, inf, 1, -inf, 2, nan, 5, 0.5f, 4, 7, 1e30f, -2, 6, 3, 8, 9},
         {0, 1, nan, 2, -inf, 3, inf, nan, 1, 4, 2.5f, 6, 1, -1e30f, 0.25f, 3, 7, 2},
         {-10, 10, -10, 10}},
    };
    // Events far above the sites pile up and make the event heap grow.
    Input arc{"lower half circle", {}, {}, {-2, 2, -2, 2}};
    for (int i = 0; i < 200; ++i) {
        const double t = -3.141592653589793 * (i + 0.5) / 200;
        arc.xs.push_back(static_cast<float>(std::cos(t)));
        arc.ys.push_back(static_cast<float>(std::sin(t)));
    }
    inputs.push_back(arc);
    inputs.push_back(uniform("random sites", 1000, 20261222));
    return inputs;
}

// With the topology record on (as the graph library runs), its arrays are
// allocation points too and must be gone after a failure; with the beach
// line's skip tree kept from the first search, so are its nodes.
struct RunKind {
    bool topology;
    bool skips;
};

class AllocationFailure : public ::testing::TestWithParam<RunKind> {};

TEST_P(AllocationFailure, EveryFailingAllocationGivesAnEmptyRunAndNoLeak) {
    const bool topology = GetParam().topology;
    const SkipPolicy skips = GetParam().skips ? SkipPolicy::Always : SkipPolicy::WhenEarned;
    int64_t pointsTried = 0;
    for (const Input &in : representativeInputs()) {
        SCOPED_TRACE(in.name);
        DiagramGenerator reference;
        reference.settings.recordTopology = topology;
        reference.settings.skipPolicy = skips;
        ASSERT_TRUE(run(reference, in));
        ASSERT_FALSE(reference.runMemory().failed());
        const int32_t allocations = reference.runMemory().allocationsMade();
        const std::vector<Segment> expected = segmentsOf(reference);

        for (int32_t k = 1; k <= allocations; ++k) {
            SCOPED_TRACE(::testing::Message() << "allocation " << k << " of " << allocations);
            DiagramGenerator g;
            g.settings.recordTopology = topology;
            g.settings.skipPolicy = skips;
            g.runMemory().failAllocationNumber(k);
            run(g, in);
            EXPECT_TRUE(g.runMemory().failed());
            EXPECT_TRUE(segmentsOf(g).empty());
            EXPECT_EQ(g.topologyRecord().segmentSites(), nullptr);
            EXPECT_EQ(g.topologyRecord().bisectorSites(), nullptr);
            EXPECT_EQ(g.topologyRecord().firstCopy(), nullptr);
            // The generator recovers: the next run on it is the full diagram.
            // A full run per point is too slow for the large input, which
            // checks every sixteenth point and the last.
            if (allocations < 1000 || k % 16 == 0 || k == allocations) {
                g.runMemory().failAllocationNumber(0);
                ASSERT_TRUE(run(g, in));
                EXPECT_FALSE(g.runMemory().failed());
                EXPECT_TRUE(sameBits(segmentsOf(g), expected));
            }
            ++pointsTried;
            if (HasFailure()) break;
        }
        std::printf("%s: %d allocation points\n", in.name, allocations);
    }
    std::printf("allocation points tried: %lld\n", static_cast<long long>(pointsTried));
}

INSTANTIATE_TEST_SUITE_P(Runs, AllocationFailure,
                         ::testing::Values(RunKind{false, false}, RunKind{true, false},
                                           RunKind{false, true}),
                         [](const auto &info) {
                             return info.param.skips ? "skipsKept"
                                    : info.param.topology ? "recorded" : "plain";
                         });

}  // namespace
}  // namespace vor
