// Allocation failure in the graph functions: whichever allocation of a call
// fails (the sweep's or the graph code's own), the call reports out of
// memory, writes none of the caller's arrays and leaks nothing
// (LeakSanitizer checks that in the asan build).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "diagram_handle.h"
#include "graph_calls.h"
#include "voronoi_graph.h"

namespace vor {
namespace {

// Each test first makes a call with a counting AllocationSeam to learn how many allocations it
// performs, then repeats it once per allocation with failingAllocation set to 1, 2 and so on.
// inputs supplies the site sets and argumentsOf wraps each one as a GraphInput. The edge, cell and
// neighbour functions go through call and a sentinel-filled Buffers in one parameterised test,
// while the diagram and relaxation tests run the same loop directly. The counts carry over between
// runs only if a call allocates identically for identical input.
struct Input {
    const char *name;
    std::vector<float> xs, ys;
};

std::vector<Input> inputs() {
    std::vector<Input> all = {
        {"three sites", {0, 4, 2}, {0, 0, 3}},
        {"repeats and a line", {1, 1, 2, 3, 4, 1, 5}, {1, 1, 0, 0, 0, 1, 0}},
        {"one site", {2}, {3}},
        {"NaN and infinite sites", {0, NAN, 4, 2, INFINITY, 1}, {0, 1, 0, 3, 2, 1}},
        {"NaN and repeated sites", {0, NAN, 4, 0, 2, 4}, {0, 1, 0, 0, 3, 0}},
        {"coordinates near 1e20, swept scaled", {2.9e19f, -1.4e19f, -7.7e19f, 3e19f},
         {5.3e19f, -5.1e19f, -1.4e19f, -2e19f}},
    };
    // The fixed seed gives the same 300 sites on every run, so a failing allocation number can be
    // reproduced.
    std::mt19937 rng(424242);
    Input random{"random sites", {}, {}};
    for (int i = 0; i < 300; ++i) {
        // Coordinates run from -100 to 100 in steps of 0.1, within the limits of 120 set in
        // argumentsOf: a remainder of 0 gives -100 and 2000 gives 100. The conversion to int32_t
        // comes before the subtraction, which would wrap in unsigned arithmetic.
        random.xs.push_back(float(int32_t(rng() % 2001u) - 1000) * 0.1f);
        random.ys.push_back(float(int32_t(rng() % 2001u) - 1000) * 0.1f);
    }
    all.push_back(random);
    return all;
}

// The result points into the vectors of in, so the Input must outlive it and its vectors must not
// be resized meanwhile.
GraphInput argumentsOf(const Input &in) {
    return {int32_t(in.xs.size()), -120, 120, -120, 120, 0.5f, in.xs.data(), in.ys.data()};
}

constexpr int32_t UNTOUCHED_INT = -31337;
// Exactly representable as a float too, so the == against float(UNTOUCHED) is reliable. A NaN
// would not work here, as it never equals itself.
constexpr double UNTOUCHED = 1234.5;

// The arrays of all three functions, with the documented maximum room.
struct Buffers {
    // sites takes its length from segments, so segments must stay declared before it: members are
    // initialised in declaration order. The extra element on the arrays sized by a macro keeps
    // them non-empty even where the macro gives 0.
    explicit Buffers(int32_t n)
        : segments(size_t(VORONOI_GRAPH_MAX_SEGMENTS(n)) + 1, float(UNTOUCHED)),
          sites(segments.size(), UNTOUCHED_INT),
          offsets(size_t(n) + 1, UNTOUCHED_INT),
          vertices(size_t(VORONOI_GRAPH_MAX_CELL_VERTICES(n)) + 1, UNTOUCHED),
          neighbours(size_t(VORONOI_GRAPH_MAX_NEIGHBOURS(n)) + 1, UNTOUCHED_INT) {}
    std::vector<float> segments;
    std::vector<int32_t> sites, offsets;
    std::vector<double> vertices;
    std::vector<int32_t> neighbours;
    // Looks at all five arrays whichever function ran, so a write to an array that belongs to
    // another function's output would show up as well.
    bool untouched() const {
        return std::all_of(segments.begin(), segments.end(), [](float v) { return v == float(UNTOUCHED); }) &&
               std::all_of(sites.begin(), sites.end(), [](int32_t v) { return v == UNTOUCHED_INT; }) &&
               std::all_of(offsets.begin(), offsets.end(), [](int32_t v) { return v == UNTOUCHED_INT; }) &&
               std::all_of(vertices.begin(), vertices.end(), [](double v) { return v == UNTOUCHED; }) &&
               std::all_of(neighbours.begin(), neighbours.end(), [](int32_t v) { return v == UNTOUCHED_INT; });
    }
};

enum class Call { Edges, Cells, Neighbours };

int32_t call(Call which, const GraphInput &in, Buffers &b, AllocationSeam &seam) {
    // All four coordinate outputs share one array and both site outputs another. The values
    // overwrite each other on success, which does no harm because the tests use only the return
    // value and whether anything was written.
    float *s = b.segments.data();
    switch (which) {
    case Call::Edges:
        return computeEdges(in, {s, s, s, s, b.sites.data(), b.sites.data()}, &seam);
    case Call::Cells:
        // The capacity passed on leaves out the spare last element of Buffers.
        return computeCells(in, {b.offsets.data(), b.vertices.data(), b.vertices.data(),
                                 int32_t(b.vertices.size() - 1)},
                            &seam);
    case Call::Neighbours:
        return computeNeighbours(in, {b.offsets.data(), b.neighbours.data(),
                                      int32_t(b.neighbours.size() - 1)},
                                 &seam);
    }
    return 0;
}

class GraphAllocationFailure : public ::testing::TestWithParam<Call> {};

TEST_P(GraphAllocationFailure, EveryFailingAllocationReportsOutOfMemoryAndWritesNothing) {
    for (const Input &in : inputs()) {
        SCOPED_TRACE(in.name);
        const GraphInput args = argumentsOf(in);
        Buffers reference(args.numSites);
        AllocationSeam counting;
        const int32_t expected = call(GetParam(), args, reference, counting);
        ASSERT_GE(expected, 0);
        // Without at least one counted allocation the loop below would not run and the test would
        // pass without checking anything.
        ASSERT_GT(counting.allocationsMade, 0);
        for (int32_t k = 1; k <= counting.allocationsMade; ++k) {
            SCOPED_TRACE(::testing::Message() << "allocation " << k << " of "
                                              << counting.allocationsMade);
            Buffers b(args.numSites);
            // A fresh seam for each k starts the counting over, so k means the same allocation as
            // in the counting run.
            AllocationSeam seam;
            seam.failingAllocation = k;
            EXPECT_EQ(call(GetParam(), args, b, seam), VORONOI_GRAPH_ERROR_OUT_OF_MEMORY);
            EXPECT_TRUE(b.untouched());
            // Stops at the first bad allocation point, since the remaining ones would mostly
            // repeat the same report.
            if (HasFailure()) return;
        }
        std::printf("%s: %d allocation points\n", in.name, counting.allocationsMade);
    }
}

// The prefix registers this suite as Graph/GraphAllocationFailure, apart from the plain TESTs
// below that use the bare name. The lambda makes the cases end in /edges, /cells and /neighbours
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Graph, GraphAllocationFailure,
                         ::testing::Values(Call::Edges, Call::Cells, Call::Neighbours),
                         [](const auto &info) {
                             return info.param == Call::Edges   ? "edges"
                                    : info.param == Call::Cells ? "cells"
                                                                : "neighbours";
                         });

// The diagram handle: whichever allocation fails, creation reports out of
// memory, hands back no handle and leaks nothing.
TEST(GraphAllocationFailure, EveryFailingAllocationOfADiagramReportsOutOfMemory) {
    for (const Input &in : inputs()) {
        SCOPED_TRACE(in.name);
        const GraphInput args = argumentsOf(in);
        AllocationSeam counting;
        voronoi_diagram *whole = nullptr;
        ASSERT_EQ(createDiagram(args, &counting, &whole), 0);
        ASSERT_NE(whole, nullptr);
        destroyDiagram(whole);
        for (int32_t k = 1; k <= counting.allocationsMade; ++k) {
            SCOPED_TRACE(::testing::Message() << "allocation " << k << " of "
                                              << counting.allocationsMade);
            AllocationSeam seam;
            seam.failingAllocation = k;
            // Starts out non-null on purpose, so that the null check below shows that
            // createDiagram itself cleared the pointer.
            voronoi_diagram *d = reinterpret_cast<voronoi_diagram *>(&seam);
            EXPECT_EQ(createDiagram(args, &seam, &d), VORONOI_GRAPH_ERROR_OUT_OF_MEMORY);
            EXPECT_EQ(d, nullptr);
            if (HasFailure()) {
                destroyDiagram(d);
                return;
            }
        }
        std::printf("%s: %d allocation points of a diagram\n", in.name,
                    counting.allocationsMade);
    }
}

// Relaxation: whichever allocation of any of its steps fails, it reports
// out of memory and leaves the output arrays as they were.
TEST(GraphAllocationFailure, EveryFailingAllocationOfARelaxationReportsOutOfMemory) {
    for (const Input &in : inputs()) {
        SCOPED_TRACE(in.name);
        const GraphInput args = argumentsOf(in);
        const size_t n = in.xs.size();
        std::vector<float> x(n), y(n);
        AllocationSeam counting;
        // The count covers all three steps together, so the loop below also fails allocations in
        // later steps, when earlier ones have already produced moved sites. Those must not show in
        // the output either.
        ASSERT_EQ(relaxSites(args, 3, x.data(), y.data(), &counting), 0);
        for (int32_t k = 1; k <= counting.allocationsMade; ++k) {
            SCOPED_TRACE(::testing::Message() << "allocation " << k << " of "
                                              << counting.allocationsMade);
            AllocationSeam seam;
            seam.failingAllocation = k;
            // New sentinel arrays for each k, because x and y already hold the results of the
            // successful run.
            std::vector<float> ox(n, float(UNTOUCHED)), oy(n, float(UNTOUCHED));
            EXPECT_EQ(relaxSites(args, 3, ox.data(), oy.data(), &seam),
                      VORONOI_GRAPH_ERROR_OUT_OF_MEMORY);
            for (size_t i = 0; i < n; ++i)
                EXPECT_TRUE(ox[i] == float(UNTOUCHED) && oy[i] == float(UNTOUCHED));
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace vor
