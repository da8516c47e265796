// The nearest-site walk against brute force with the exact order, on the
// sweep's neighbour tables of random, gridded, clustered, repeated and
// partly non-finite sites, at every scale, with queries on sites, between
// them and far outside their box; and on tables that are not Delaunay at
// all, where the walk must still end at a local minimum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "distance_order.h"
#include "nearest_site.h"
#include "support/test_rng.h"
#include "voronoi_graph.h"

namespace vor {
namespace {

struct Sites {
    std::vector<float> x, y;
};

struct Finder {
    Sites sites;
    std::vector<int32_t> firstCopy;
    GraphMemory memory;
    NeighbourTable table;
    SiteGrid grid;

    SiteArrays arrays() const {
        return {int32_t(sites.x.size()), sites.x.data(), sites.y.data()};
    }
};

std::vector<int32_t> firstCopies(const Sites &s) {
    std::map<std::pair<float, float>, int32_t> seen;
    std::vector<int32_t> first(s.x.size(), -1);
    for (size_t i = 0; i < s.x.size(); ++i) {
        if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
        // -0 and 0 are one position.
        const auto key = std::make_pair(s.x[i] + 0.0f, s.y[i] + 0.0f);
        first[i] = seen.emplace(key, int32_t(i)).first->second;
    }
    return first;
}

// The sweep's neighbours, as the diagram handle holds them.
void buildFinder(Finder &f, Sites sites) {
    f.sites = std::move(sites);
    f.firstCopy = firstCopies(f.sites);
    const int32_t n = int32_t(f.sites.x.size());
    ASSERT_TRUE(f.table.offsets.allocate(f.memory, size_t(n) + 1));
    const int32_t total = voronoi_neighbours(n, 0, f.sites.x.data(), f.sites.y.data(),
                                             f.table.offsets.data, nullptr, 0);
    ASSERT_GE(total, 0);
    ASSERT_TRUE(f.table.neighbours.allocate(f.memory, size_t(total)));
    ASSERT_EQ(voronoi_neighbours(n, 0, f.sites.x.data(), f.sites.y.data(), f.table.offsets.data,
                                 f.table.neighbours.data, total),
              total);
    ASSERT_TRUE(buildSiteGrid(f.arrays(), f.firstCopy.data(), f.memory, f.grid));
}

bool findable(const Finder &f, int32_t i) { return i >= 0 && f.firstCopy[size_t(i)] == i; }

int order(const Finder &f, double qx, double qy, int32_t a, int32_t b) {
    const float *x = f.sites.x.data(), *y = f.sites.y.data();
    if (std::isinf(qx) || std::isinf(qy))
        return compareTowardsInfinity(qx, qy, x[a], y[a], x[b], y[b]);
    return compareDistances(qx, qy, x[a], y[a], x[b], y[b]);
}

int32_t bruteForce(const Finder &f, double qx, double qy) {
    if (std::isnan(qx) || std::isnan(qy)) return -1;
    int32_t best = -1;
    for (int32_t i = 0; i < int32_t(f.sites.x.size()); ++i)
        if (findable(f, i) && (best < 0 || order(f, qx, qy, i, best) < 0)) best = i;
    return best;
}

// "" when found is a nearest site to the query (any of a tie).
std::string checkAnswer(const Finder &f, double qx, double qy, int32_t found) {
    const int32_t want = bruteForce(f, qx, qy);
    if (want < 0 || found < 0) {
        if (want == found) return "";
        return "found " + std::to_string(found) + ", want " + std::to_string(want);
    }
    if (!findable(f, found)) return "found " + std::to_string(found) + ", not a first copy";
    if (order(f, qx, qy, found, want) != 0)
        return "found " + std::to_string(found) + ", farther than " + std::to_string(want);
    return "";
}

struct Query {
    double x, y;
};

struct FindCase {
    const char *name;
    std::function<Sites(TestRng &)> sites;
};

Sites uniform(TestRng &rng, int n, double scale) {
    Sites s;
    for (int i = 0; i < n; ++i) {
        s.x.push_back(float(rng.unit() * scale));
        s.y.push_back(float(rng.unit() * scale));
    }
    return s;
}

std::vector<FindCase> findCases() {
    return {
        {"uniform", [](TestRng &rng) { return uniform(rng, 3000, 1); }},
        {"integer grid",
         [](TestRng &) {
             Sites s;
             for (int i = 0; i < 40; ++i)
                 for (int j = 0; j < 30; ++j) {
                     s.x.push_back(float(i));
                     s.y.push_back(float(j));
                 }
             return s;
         }},
        {"clusters",
         [](TestRng &rng) {
             Sites s;
             for (int c = 0; c < 8; ++c) {
                 const double cx = rng.unit() * 100, cy = rng.unit() * 100;
                 for (int i = 0; i < 250; ++i) {
                     s.x.push_back(float(cx + (rng.unit() - 0.5) * 1));
                     s.y.push_back(float(cy + (rng.unit() - 0.5) * 1));
                 }
             }
             return s;
         }},
        {"each site three times",
         [](TestRng &rng) {
             Sites base = uniform(rng, 500, 10), s;
             for (int k = 0; k < 1500; ++k) {
                 const size_t i = size_t(rng.next() % 500);
                 s.x.push_back(base.x[i]);
                 s.y.push_back(base.y[i]);
             }
             return s;
         }},
        {"a fifth NaN or infinite",
         [](TestRng &rng) {
             Sites s = uniform(rng, 2000, 1);
             for (size_t i = 0; i < s.x.size(); ++i)
                 if (rng.next() % 5 == 0)
                     (rng.next() % 2 ? s.x : s.y)[i] = rng.pick({NAN, INFINITY, -INFINITY});
             return s;
         }},
        {"huge", [](TestRng &rng) { return uniform(rng, 2000, 1e37); }},
        {"subnormal",
         [](TestRng &rng) {
             Sites s;
             for (int i = 0; i < 1500; ++i) {
                 s.x.push_back(float(rng.next() % 4096) * 0x1p-149f);
                 s.y.push_back(float(rng.next() % 4096) * 0x1p-149f);
             }
             return s;
         }},
        {"on one line",
         [](TestRng &rng) {
             Sites s;
             for (int i = 0; i < 300; ++i) {
                 const float t = float(rng.unit() * 50);
                 s.x.push_back(t);
                 s.y.push_back(2 * t + 1);
             }
             return s;
         }},
        {"one site", [](TestRng &) { return Sites{{3}, {4}}; }},
        {"two sites", [](TestRng &) { return Sites{{3, 5}, {4, 4}}; }},
        {"one site and its copies", [](TestRng &) { return Sites{{1, 1, 1}, {2, 2, 2}}; }},
        {"no finite site", [](TestRng &) { return Sites{{NAN, INFINITY}, {0, 1}}; }},
        {"no site", [](TestRng &) { return Sites{}; }},
    };
}

// Queries over and around the sites' box, on every site, halfway between
// site pairs (ties on a grid), far away, infinite and NaN.
std::vector<Query> queriesFor(const Sites &s, TestRng &rng) {
    double lowX = 0, highX = 1, lowY = 0, highY = 1;
    bool any = false;
    for (size_t i = 0; i < s.x.size(); ++i) {
        if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
        if (!any) lowX = highX = s.x[i], lowY = highY = s.y[i];
        any = true;
        lowX = std::min(lowX, double(s.x[i]));
        highX = std::max(highX, double(s.x[i]));
        lowY = std::min(lowY, double(s.y[i]));
        highY = std::max(highY, double(s.y[i]));
    }
    const double w = highX - lowX, h = highY - lowY;
    std::vector<Query> q;
    for (int k = 0; k < 1500; ++k)
        q.push_back({lowX + (rng.unit() * 1.4 - 0.2) * w, lowY + (rng.unit() * 1.4 - 0.2) * h});
    for (size_t i = 0; i < s.x.size() && i < 400; ++i) {
        q.push_back({s.x[i], s.y[i]});
        const size_t j = size_t(rng.next() % s.x.size());
        q.push_back({(double(s.x[i]) + s.x[j]) / 2, (double(s.y[i]) + s.y[j]) / 2});
    }
    const double far[] = {1e10, 1e300, DBL_MAX, INFINITY};
    for (double d : far)
        for (double sx : {-1.0, 0.0, 1.0})
            for (double sy : {-1.0, 0.0, 1.0})
                q.push_back({sx == 0 ? lowX + w / 3 : sx * d, sy == 0 ? lowY + h / 3 : sy * d});
    q.push_back({NAN, 0});
    q.push_back({0, NAN});
    q.push_back({NAN, INFINITY});
    return q;
}

TEST(GraphFind, AgreesWithBruteForce) {
    const uint64_t seed = 17;
    for (const FindCase &c : findCases()) {
        TestRng rng{seed};
        Finder f;
        buildFinder(f, c.sites(rng));
        if (HasFatalFailure()) return;
        const std::vector<Query> queries = queriesFor(f.sites, rng);
        std::vector<double> qx, qy;
        for (const Query &q : queries) {
            qx.push_back(q.x);
            qy.push_back(q.y);
        }
        std::vector<int32_t> batch(queries.size());
        nearestSites(f.grid, f.arrays(), f.table, int32_t(queries.size()), qx.data(), qy.data(),
                     batch.data());
        int failures = 0;
        for (size_t k = 0; k < queries.size() && failures < 5; ++k) {
            const int32_t one = nearestSite(f.grid, f.arrays(), f.table, qx[k], qy[k]);
            for (int32_t found : {one, batch[k]}) {
                const std::string problem = checkAnswer(f, qx[k], qy[k], found);
                if (problem.empty()) continue;
                ADD_FAILURE() << c.name << ", seed " << seed << ", query " << k << " ("
                              << qx[k] << ", " << qy[k] << "): " << problem;
                ++failures;
            }
        }
    }
}

// Queries along a path, as from a pointer or a raster scan: most start
// from the answer before them.
TEST(GraphFind, QueriesInOrderAlongAPath) {
    const uint64_t seed = 5;
    TestRng rng{seed};
    Finder f;
    buildFinder(f, uniform(rng, 2000, 1));
    if (HasFatalFailure()) return;
    std::vector<double> qx, qy;
    for (int row = 0; row < 60; ++row)
        for (int column = 0; column < 60; ++column) {
            qx.push_back((column + rng.unit() * 0.1) / 60);
            qy.push_back((row + rng.unit() * 0.1) / 60);
        }
    std::vector<int32_t> found(qx.size());
    nearestSites(f.grid, f.arrays(), f.table, int32_t(qx.size()), qx.data(), qy.data(),
                 found.data());
    for (size_t k = 0; k < qx.size(); ++k)
        ASSERT_EQ(checkAnswer(f, qx[k], qy[k], found[k]), "") << "seed " << seed << ", query "
                                                              << k;
}

// Tables that no sweep makes: random rows with indices outside the sites,
// non-finite sites among the neighbours, or no rows at all. The walk ends,
// on a finite site of the grid's, with no neighbour strictly nearer.
TEST(GraphFind, EndsAtALocalMinimumOnAnyTable) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        TestRng rng{seed};
        Sites s = uniform(rng, 400, 1);
        for (int k = 0; k < 20; ++k) s.x[size_t(rng.next() % 400)] = NAN;
        const std::vector<int32_t> first = firstCopies(s);
        const int32_t n = int32_t(s.x.size());
        const SiteArrays arrays{n, s.x.data(), s.y.data()};
        GraphMemory memory;
        NeighbourTable table;
        ASSERT_TRUE(table.offsets.allocate(memory, size_t(n) + 1));
        std::vector<int32_t> entries;
        table.offsets.data[0] = 0;
        for (int32_t i = 0; i < n; ++i) {
            const int degree = seed == 6 ? 0 : int(rng.next() % 9);
            for (int d = 0; d < degree; ++d) entries.push_back(int32_t(rng.next() % 420) - 10);
            table.offsets.data[i + 1] = int32_t(entries.size());
        }
        ASSERT_TRUE(table.neighbours.allocate(memory, entries.size()));
        std::copy(entries.begin(), entries.end(), table.neighbours.data);
        SiteGrid grid;
        ASSERT_TRUE(buildSiteGrid(arrays, first.data(), memory, grid));
        for (int k = 0; k < 500; ++k) {
            const double qx = rng.unit() * 1.2 - 0.1, qy = rng.unit() * 1.2 - 0.1;
            const int32_t found = nearestSite(grid, arrays, table, qx, qy);
            ASSERT_TRUE(found >= 0 && first[size_t(found)] == found)
                << "seed " << seed << ", query " << k;
            for (int32_t e = table.offsets.data[found]; e < table.offsets.data[found + 1]; ++e) {
                const int32_t m = table.neighbours.data[e];
                if (m < 0 || m >= n || !std::isfinite(s.x[size_t(m)])) continue;
                ASSERT_GE(compareDistances(qx, qy, s.x[size_t(m)], s.y[size_t(m)],
                                           s.x[size_t(found)], s.y[size_t(found)]),
                          0)
                    << "seed " << seed << ", query " << k;
            }
        }
    }
}

TEST(GraphFind, GridAllocationsFailCleanly) {
    TestRng rng{3};
    const Sites s = uniform(rng, 100, 1);
    const std::vector<int32_t> first = firstCopies(s);
    const SiteArrays arrays{int32_t(s.x.size()), s.x.data(), s.y.data()};
    GraphMemory counting;
    SiteGrid counted;
    ASSERT_TRUE(buildSiteGrid(arrays, first.data(), counting, counted));
    ASSERT_GT(counting.allocationCount, 0);
    for (int32_t failing = 1; failing <= counting.allocationCount; ++failing) {
        GraphMemory memory;
        memory.failingAllocation = failing;
        SiteGrid grid;
        EXPECT_FALSE(buildSiteGrid(arrays, first.data(), memory, grid)) << "allocation "
                                                                        << failing;
        EXPECT_TRUE(memory.failed);
    }
}

}  // namespace
}  // namespace vor
