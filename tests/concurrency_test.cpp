// Concurrent callers: voronoi and the graph library's functions called from
// 16 threads at once, each on an input of its own, must give every thread
// exactly what the same input gives when run alone; one diagram handle may
// be read from many threads at once. Run under ThreadSanitizer by the tsan
// preset.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "voronoi.h"
#include "voronoi_graph.h"

namespace {

// Also the number of distinct inputs: thread t works on makeInput(t), so sizes run from 50 sites
// at t = 0 to 2300 at t = 15.
constexpr int THREADS = 16;
constexpr int ROUNDS = 50;

// The box is held in the order voronoi takes it: lower x, upper x, lower y, upper y. Threads only
// read their Input, so it needs no lock.
struct Input {
    std::vector<float> xs, ys;
    float box[4];
    float minDistance;
};

// Equality is by bytes, not by float value: a NaN equals the same NaN, and -0 differs from +0. Any
// change of bits therefore counts as a mismatch.
struct Result {
    int32_t count = 0;
    std::vector<float> x1, y1, x2, y2;
    bool operator==(const Result &o) const {
        const auto same = [](const std::vector<float> &a, const std::vector<float> &b) {
            // Sizes are compared first so that memcmp stays within both arrays; empty vectors skip
            // it because their data() may be null.
            return a.size() == b.size() &&
                   (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
        };
        return count == o.count && same(x1, o.x1) && same(y1, o.y1) && same(x2, o.x2) &&
               same(y2, o.y2);
    }
};

Result run(const Input &in) {
    const auto n = static_cast<int32_t>(in.xs.size());
    // The outputs are sized for the largest possible segment count and belong to this call alone,
    // so concurrent runs share no output memory.
    const auto capacity = static_cast<std::size_t>(VORONOI_MAX_SEGMENTS(n));
    Result r;
    r.x1.resize(capacity);
    r.y1.resize(capacity);
    r.x2.resize(capacity);
    r.y2.resize(capacity);
    r.count = voronoi(n, in.box[0], in.box[1], in.box[2], in.box[3], in.minDistance,
                      in.xs.data(), in.ys.data(), r.x1.data(), r.y1.data(), r.x2.data(),
                      r.y2.data());
    // Trimming to the returned count keeps the unused tail out of the comparison.
    const auto k = static_cast<std::size_t>(r.count);
    r.x1.resize(k);
    r.y1.resize(k);
    r.x2.resize(k);
    r.y2.resize(k);
    return r;
}

// Input t of the 16: random sites of varied sizes, with lines, repeats and
// non-finite values mixed into some of them.
Input makeInput(int t) {
    // The seed depends on t alone, so a failing input can be rebuilt from the seed the test
    // prints.
    std::mt19937 rng(1000u + static_cast<uint32_t>(t));
    std::uniform_real_distribution<float> coordinate(-100, 100);
    // Inputs 3, 7, 11 and 15 use a minimum distance of 2, the others 0.
    Input in{{}, {}, {-110, 110, -110, 110}, t % 4 == 3 ? 2.0f : 0.0f};
    const int n = 50 + 150 * t;
    for (int i = 0; i < n; ++i) {
        float x = coordinate(rng), y = coordinate(rng);
        // The special values replace coordinates already drawn, so the random sequence stays in
        // step. Here, for t = 1, 6 and 11, every third site moves to x = 7 and keeps its random y.
        if (t % 5 == 1 && i % 3 == 0) x = 7;                 // a vertical line
        // For t = 2, 7 and 12, every fourth site copies the one before it exactly; i > 0 because
        // the first site has none before it.
        if (t % 5 == 2 && i % 4 == 0 && i > 0) {             // repeats
            x = in.xs[static_cast<std::size_t>(i - 1)];
            y = in.ys[static_cast<std::size_t>(i - 1)];
        }
        if (t % 5 == 3 && i % 17 == 0) x = std::numeric_limits<float>::quiet_NaN();
        in.xs.push_back(x);
        in.ys.push_back(y);
    }
    return in;
}

// Runs rounds(t) -> mismatches on THREADS threads started together, so
// that the calls really overlap; returns each thread's mismatch count.
template <typename Rounds>
std::vector<int> onAllThreads(Rounds rounds) {
    // Counts arrivals. Each thread spins until all THREADS have checked in, so none begins its
    // rounds early.
    std::atomic<int> ready{0};
    std::vector<int> mismatches(THREADS, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < THREADS; ++t) {
        // t is captured by value because the loop goes on changing it. The rest is captured by
        // reference, which holds because the threads are joined before this function returns.
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < THREADS) std::this_thread::yield();
            // Each thread writes only its own element, and the joins below make the writes visible
            // to the caller.
            mismatches[t] = rounds(t);
        });
    }
    for (std::thread &th : threads) th.join();
    return mismatches;
}

// The lone results are computed before any thread starts. Requiring a positive count keeps the
// comparison from passing on empty output.
TEST(Concurrency, SixteenThreadsGetTheBitsOfARunAlone) {
    std::vector<Input> inputs;
    std::vector<Result> alone;
    for (int t = 0; t < THREADS; ++t) {
        inputs.push_back(makeInput(t));
        alone.push_back(run(inputs.back()));
        ASSERT_GT(alone.back().count, 0) << "input " << t;
    }

    // Threads only count mismatches; the expectations run afterwards on the main thread.
    const std::vector<int> mismatches = onAllThreads([&](std::size_t t) {
        int wrong = 0;
        for (int round = 0; round < ROUNDS; ++round)
            if (!(run(inputs[t]) == alone[t])) ++wrong;
        return wrong;
    });
    for (int t = 0; t < THREADS; ++t)
        EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0)
            << "input " << t << " (seed " << 1000 + t << ")";
}

// Everything the graph library gives for one input, as one list of numbers.
std::vector<double> graphRun(const Input &in) {
    const auto n = static_cast<int32_t>(in.xs.size());
    std::vector<double> all;
    std::vector<int32_t> offsets(static_cast<std::size_t>(n) + 1);
    std::vector<int32_t> neighbours(static_cast<std::size_t>(VORONOI_GRAPH_MAX_NEIGHBOURS(n)));
    const int32_t k = voronoi_neighbours(n, in.minDistance, in.xs.data(), in.ys.data(),
                                         offsets.data(), neighbours.data(),
                                         static_cast<int32_t>(neighbours.size()));
    // The clamp to 0 keeps the range valid if the call returns a negative number; nothing is
    // appended then.
    all.insert(all.end(), neighbours.begin(), neighbours.begin() + std::max(k, 0));
    std::vector<double> vx(static_cast<std::size_t>(VORONOI_GRAPH_MAX_CELL_VERTICES(n)));
    std::vector<double> vy(vx.size());
    const int32_t v = voronoi_cells(n, in.box[0], in.box[1], in.box[2], in.box[3],
                                    in.minDistance, in.xs.data(), in.ys.data(), offsets.data(),
                                    vx.data(), vy.data(), static_cast<int32_t>(vx.size()));
    all.insert(all.end(), vx.begin(), vx.begin() + std::max(v, 0));
    voronoi_diagram *d = nullptr;
    // An empty list marks failure: the lone run asserts against it, and in a threaded run it
    // differs from the stored list.
    if (voronoi_diagram_create(n, in.box[0], in.box[1], in.box[2], in.box[3], in.xs.data(),
                               in.ys.data(), &d) != 0)
        return {};
    // Called first without buffers to learn the count, then again to fill arrays of that size. The
    // triangles below follow the same pattern.
    const int32_t dv = voronoi_diagram_vertices(d, nullptr, nullptr, 0);
    std::vector<double> dx(static_cast<std::size_t>(dv)), dy(dx.size());
    voronoi_diagram_vertices(d, dx.data(), dy.data(), dv);
    all.insert(all.end(), dx.begin(), dx.end());
    const int32_t t = voronoi_diagram_triangles(d, nullptr, 0);
    // Three corner indices per triangle, while the capacity passed below counts triangles.
    std::vector<int32_t> corners(3 * static_cast<std::size_t>(t));
    voronoi_diagram_triangles(d, corners.data(), t);
    // Every int32_t and float converts to double exactly, so one list of doubles loses nothing.
    all.insert(all.end(), corners.begin(), corners.end());
    voronoi_diagram_free(d);
    std::vector<float> rx(in.xs.size()), ry(in.ys.size());
    voronoi_relax(n, in.box[0], in.box[1], in.box[2], in.box[3], in.xs.data(), in.ys.data(), 2,
                  rx.data(), ry.data());
    all.insert(all.end(), rx.begin(), rx.end());
    return all;
}

bool sameBits(const std::vector<double> &a, const std::vector<double> &b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

TEST(Concurrency, GraphFunctionsFromSixteenThreadsGiveWhatTheyGiveAlone) {
    std::vector<Input> inputs;
    std::vector<std::vector<double>> alone;
    for (int t = 0; t < THREADS; ++t) {
        inputs.push_back(makeInput(t));
        alone.push_back(graphRun(inputs.back()));
        ASSERT_FALSE(alone.back().empty()) << "input " << t;
    }
    const std::vector<int> mismatches = onAllThreads([&](std::size_t t) {
        int wrong = 0;
        for (int round = 0; round < 4; ++round)
            if (!sameBits(graphRun(inputs[t]), alone[t])) ++wrong;
        return wrong;
    });
    for (int t = 0; t < THREADS; ++t)
        EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0)
            << "input " << t << " (seed " << 1000 + t << ")";
}

TEST(Concurrency, OneDiagramReadFromSixteenThreadsAtOnce) {
    // Input 9 has 1400 plain random sites: 9 % 5 is 4, so no line, repeats or NaN are mixed in.
    const Input in = makeInput(9);
    const auto n = static_cast<int32_t>(in.xs.size());
    voronoi_diagram *d = nullptr;
    ASSERT_EQ(voronoi_diagram_create(n, in.box[0], in.box[1], in.box[2], in.box[3],
                                     in.xs.data(), in.ys.data(), &d),
              0);
    std::mt19937 rng(77);
    // The queries reach 10 units beyond the box on each side, so points outside it are looked up
    // too.
    std::uniform_real_distribution<double> coordinate(-120, 120);
    std::vector<double> qx(2000), qy(2000);
    for (std::size_t i = 0; i < qx.size(); ++i) {
        qx[i] = coordinate(rng);
        qy[i] = coordinate(rng);
    }
    const auto queries = static_cast<int32_t>(qx.size());
    std::vector<int32_t> expected(qx.size());
    voronoi_diagram_find(d, queries, qx.data(), qy.data(), expected.data());
    std::vector<double> area(static_cast<std::size_t>(n));
    voronoi_diagram_centroids(d, nullptr, nullptr, area.data());
    // The thread index is unused: all threads put the same queries to the same handle.
    const std::vector<int> mismatches = onAllThreads([&](std::size_t) {
        int wrong = 0;
        for (int round = 0; round < 8; ++round) {
            // Results go to buffers local to the round; the handle, the queries and the expected
            // answers are shared and only read.
            std::vector<int32_t> found(qx.size());
            voronoi_diagram_find(d, queries, qx.data(), qy.data(), found.data());
            std::vector<double> a(area.size());
            voronoi_diagram_centroids(d, nullptr, nullptr, a.data());
            if (found != expected || !sameBits(a, area)) ++wrong;
        }
        return wrong;
    });
    // Freed only here, once onAllThreads has joined every reader.
    voronoi_diagram_free(d);
    for (int t = 0; t < THREADS; ++t) EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0);
}

}  // namespace
