// The nearest-site search against brute force with the exact order, on
// random, gridded, clustered, repeated and partly non-finite sites, at
// every scale, with queries on sites, between them, far outside their box
// and infinite.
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

// The sites with the tree built over them, and firstCopy, from which the brute force takes the
// sites that may be an answer. Members are destroyed in reverse order, so the tree goes before the
// allocator it was built with.
struct Finder {
    Sites sites;
    std::vector<int32_t> firstCopy;
    Allocator memory;
    SiteTree tree;

    // The pointers lead into the vectors, so they hold only until those are moved or resized.
    SiteArrays arrays() const {
        return {int32_t(sites.x.size()), sites.x.data(), sites.y.data()};
    }
};

// Gives each finite site the smallest index at its position, and a non-finite one -1. Sites (1,2),
// (1,2), (3,4) give 0, 0, 2.
std::vector<int32_t> firstCopies(const Sites &s) {
    std::map<std::pair<float, float>, int32_t> seen;
    std::vector<int32_t> first(s.x.size(), -1);
    for (size_t i = 0; i < s.x.size(); ++i) {
        // A NaN must also stay out of the map, whose keys need a strict order.
        if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
        // -0 and 0 are one position.
        const auto key = std::make_pair(s.x[i] + 0.0f, s.y[i] + 0.0f);
        // emplace keeps an entry that is already there, so going up through i leaves the first
        // index of each position.
        first[i] = seen.emplace(key, int32_t(i)).first->second;
    }
    return first;
}

// Moves the sites in before taking pointers to them. A failed ASSERT returns from this function
// alone, so callers test HasFatalFailure before they use the tree.
void buildFinder(Finder &f, Sites sites) {
    f.sites = std::move(sites);
    f.firstCopy = firstCopies(f.sites);
    ASSERT_TRUE(buildSiteTree(f.arrays(), f.firstCopy.data(), f.memory, f.tree));
}

// True for the first copy of a finite position. Later copies hold a smaller index, non-finite
// sites hold -1, and a negative i is turned down before it can index.
bool findable(const Finder &f, int32_t i) { return i >= 0 && f.firstCopy[size_t(i)] == i; }

// Negative when site a is nearer to the query than b, positive when it is farther, 0 for an exact
// tie. Both must be valid indices of finite sites.
int order(const Finder &f, double qx, double qy, int32_t a, int32_t b) {
    const float *x = f.sites.x.data(), *y = f.sites.y.data();
    // From an infinite query each finite site is infinitely far, so the sites are compared by
    // direction instead of by distance.
    if (std::isinf(qx) || std::isinf(qy))
        return compareTowardsInfinity(qx, qy, x[a], y[a], x[b], y[b]);
    // The rounded distances settle most pairs (their bound has its own
    // test); those near 1e300 overflow and go to the exact order.
    const double da = roundedDistance2(qx, qy, x[a], y[a]);
    const double db = roundedDistance2(qx, qy, x[b], y[b]);
    // Asked both ways round: when neither site is proven nearer, the rounded values decide nothing
    // and the exact comparison follows.
    if (provenNearer(da, db)) return -1;
    if (provenNearer(db, da)) return 1;
    return compareDistances(qx, qy, x[a], y[a], x[b], y[b]);
}

// Returns -1 for a NaN query or when no site is findable. The index rises and only a strictly
// nearer site replaces best, so the smallest index wins a tie: halfway between sites 0 and 1 the
// answer is 0.
int32_t bruteForce(const Finder &f, double qx, double qy) {
    if (std::isnan(qx) || std::isnan(qy)) return -1;
    int32_t best = -1;
    for (int32_t i = 0; i < int32_t(f.sites.x.size()); ++i)
        if (findable(f, i) && (best < 0 || order(f, qx, qy, i, best) < 0)) best = i;
    return best;
}

// "" when found is the nearest site to the query, of a tie the one of
// smallest index: the answer may not depend on the tree's arrangement (the
// standard library's nth_element) or on the query before it.
std::string checkAnswer(const Finder &f, double qx, double qy, int32_t found) {
    const int32_t want = bruteForce(f, qx, qy);
    if (want == found) return "";
    // Settled before order, which would index the sites with -1.
    if (want < 0 || found < 0)
        return "found " + std::to_string(found) + ", want " + std::to_string(want);
    if (!findable(f, found)) return "found " + std::to_string(found) + ", not a first copy";
    // want is already a nearest site, so anything but a tie means that found is farther. A tie
    // leaves only the wrong choice of index.
    if (order(f, qx, qy, found, want) != 0)
        return "found " + std::to_string(found) + ", farther than " + std::to_string(want);
    return "found " + std::to_string(found) + ", as near as " + std::to_string(want) +
           ", which has the smaller index";
}

// Doubles, though sites are floats, so that queries can lie between neighbouring floats or as far
// out as 1e300.
struct Query {
    double x, y;
};

// A function rather than ready-made sites, so each case draws from the generator its test hands
// over.
struct FindCase {
    const char *name;
    std::function<Sites(TestRng &)> sites;
};

// x and y are drawn in separate statements, which fixes the order of the draws and so the sites a
// seed gives.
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
             // Site (i,j) has index 30i + j. A query at (0.5, 0.5) is as near to sites 0, 1, 30
             // and 31, and the answer must be 0.
             Sites s;
             for (int i = 0; i < 40; ++i)
                 for (int j = 0; j < 30; ++j) {
                     s.x.push_back(float(i));
                     s.y.push_back(float(j));
                 }
             return s;
         }},
        // Sites 1e-4 of their size apart: the float sweep misses some of
        // their Delaunay neighbours, which a walk over them would rely on.
        {"clusters far from the origin",
         [](TestRng &rng) {
             Sites s;
             // Around 100 neighbouring floats are about 7.6e-6 apart, so a cluster 1e-2 wide is
             // only some 1300 float steps across.
             for (int c = 0; c < 8; ++c) {
                 const double cx = rng.unit() * 100, cy = rng.unit() * 100;
                 for (int i = 0; i < 250; ++i) {
                     s.x.push_back(float(cx + (rng.unit() - 0.5) * 1e-2));
                     s.y.push_back(float(cy + (rng.unit() - 0.5) * 1e-2));
                 }
             }
             return s;
         }},
        {"each site three times",
         [](TestRng &rng) {
             Sites base = uniform(rng, 500, 10), s;
             // 1500 draws from 500 positions: three copies is the average, not the exact number
             // for each.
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
             // Only one coordinate of a chosen site is spoilt, so a check of x alone or y alone
             // would let some of these through.
             for (size_t i = 0; i < s.x.size(); ++i)
                 if (rng.next() % 5 == 0)
                     (rng.next() % 2 ? s.x : s.y)[i] = rng.pick({NAN, INFINITY, -INFINITY});
             return s;
         }},
        {"huge", [](TestRng &rng) { return uniform(rng, 2000, 1e37); }},
        {"subnormal",
         [](TestRng &rng) {
             Sites s;
             // Whole multiples of the smallest float. The square of a difference stays below
             // 2^-274, which is zero in float but an ordinary number in double.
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
                 // Rounding of 2t + 1 to float can shift a site slightly off the line.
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
    // The unit box serves cases without a finite site, so they still get ordinary queries.
    double lowX = 0, highX = 1, lowY = 0, highY = 1;
    bool any = false;
    for (size_t i = 0; i < s.x.size(); ++i) {
        if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
        // The first finite site replaces the default bounds. If they were only widened, sites
        // around 50 would still have 0 in their box.
        if (!any) lowX = highX = s.x[i], lowY = highY = s.y[i];
        any = true;
        lowX = std::min(lowX, double(s.x[i]));
        highX = std::max(highX, double(s.x[i]));
        lowY = std::min(lowY, double(s.y[i]));
        highY = std::max(highY, double(s.y[i]));
    }
    const double w = highX - lowX, h = highY - lowY;
    std::vector<Query> q;
    // The factor runs from -0.2 to 1.2, a fifth of the box's size beyond each side. With a single
    // position w and h are 0 and these queries all fall on the site.
    for (int k = 0; k < 1500; ++k)
        q.push_back({lowX + (rng.unit() * 1.4 - 0.2) * w, lowY + (rng.unit() * 1.4 - 0.2) * h});
    // Non-finite sites are not skipped, so they add NaN and infinite queries. With no sites the
    // body never runs, which keeps the modulo below from dividing by zero.
    for (size_t i = 0; i < s.x.size() && i < 400; ++i) {
        q.push_back({s.x[i], s.y[i]});
        const size_t j = size_t(rng.next() % s.x.size());
        // Added in double, so the midpoint is not rounded to float. Opposite infinities give NaN.
        q.push_back({(double(s.x[i]) + s.x[j]) / 2, (double(s.y[i]) + s.y[j]) / 2});
    }
    const double far[] = {1e10, 1e300, DBL_MAX, INFINITY};
    // Nine directions for each distance. A zero direction takes a coordinate inside the box,
    // because 0 times INFINITY would be NaN.
    for (double d : far)
        for (double sx : {-1.0, 0.0, 1.0})
            for (double sy : {-1.0, 0.0, 1.0})
                q.push_back({sx == 0 ? lowX + w / 3 : sx * d, sy == 0 ? lowY + h / 3 : sy * d});
    q.push_back({NAN, 0});
    q.push_back({0, NAN});
    // NaN takes precedence over infinity: the expected answer is -1.
    q.push_back({NAN, INFINITY});
    return q;
}

TEST(GraphFind, AgreesWithBruteForce) {
    const uint64_t seed = 17;
    for (const FindCase &c : findCases()) {
        // Each case starts again from the same seed, so adding or removing a case leaves the
        // others' sites and queries unchanged. Sites are drawn before queries from the one
        // generator.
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
        // The batch call and the single calls below answer the same queries. Each is checked on
        // its own, so a fault in one of them cannot hide behind the other.
        nearestSites(f.tree, int32_t(queries.size()), qx.data(), qy.data(), batch.data());
        int failures = 0;
        // Stops a broken search from flooding the log. The limit is tested once per query and a
        // query can add two failures, so up to six may be reported.
        for (size_t k = 0; k < queries.size() && failures < 5; ++k) {
            const int32_t one = nearestSite(f.tree, qx[k], qy[k]);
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
    // Steps of 1/60 with a jitter of at most a tenth of a step, while 2000 sites in the unit
    // square lie roughly 1/45 apart. Neighbouring queries therefore often share an answer, and
    // each new row jumps back across the square.
    for (int row = 0; row < 60; ++row)
        for (int column = 0; column < 60; ++column) {
            qx.push_back((column + rng.unit() * 0.1) / 60);
            qy.push_back((row + rng.unit() * 0.1) / 60);
        }
    std::vector<int32_t> found(qx.size());
    nearestSites(f.tree, int32_t(qx.size()), qx.data(), qy.data(), found.data());
    for (size_t k = 0; k < qx.size(); ++k)
        ASSERT_EQ(checkAnswer(f, qx[k], qy[k], found[k]), "") << "seed " << seed << ", query "
                                                              << k;
}

// A first build counts the allocations, then each is made to fail in turn, so every point at which
// the build can run out of memory is visited once.
TEST(GraphFind, TreeAllocationsFailCleanly) {
    TestRng rng{3};
    const Sites s = uniform(rng, 100, 1);
    const std::vector<int32_t> first = firstCopies(s);
    const SiteArrays arrays{int32_t(s.x.size()), s.x.data(), s.y.data()};
    Allocator counting;
    SiteTree counted;
    ASSERT_TRUE(buildSiteTree(arrays, first.data(), counting, counted));
    // Without this, a count of zero would let the loop below pass with nothing tested.
    ASSERT_GT(counting.allocationsMade(), 0);
    for (int32_t failing = 1; failing <= counting.allocationsMade(); ++failing) {
        // A new allocator and tree each time, so no failure or partial build carries over to the
        // next round.
        Allocator memory(failing);
        SiteTree tree;
        EXPECT_FALSE(buildSiteTree(arrays, first.data(), memory, tree)) << "allocation "
                                                                        << failing;
        // Ties the false result to the allocation failure rather than to some other reason for
        // refusing.
        EXPECT_TRUE(memory.failed());
    }
}

// Through the handle: the same answers, the argument checks, and the cells'
// areas and centroids (the areas tile the box; a centroid lies in its cell's
// box; empty cells have area 0 and a NaN centroid).
TEST(GraphFind, ThroughTheDiagramHandle) {
    const uint64_t seed = 11;
    TestRng rng{seed};
    Sites s = uniform(rng, 600, 100);
    // Sites are overwritten in place, so n stays 600. A draw with i equal to j changes nothing, so
    // there may be fewer than 60 repeats.
    for (int k = 0; k < 60; ++k) {
        const size_t i = size_t(rng.next() % 600), j = size_t(rng.next() % 600);
        s.x[i] = s.x[j];  // a repeat
        s.y[i] = s.y[j];
    }
    // Set after the copying, so the NaN cannot spread to other sites, and before the Finder is
    // built, so the reference sees the same sites as the handle.
    s.x[7] = NAN;
    Finder f;
    // Passes a copy, as s is still needed to create the diagram. Here the Finder serves only as
    // reference: the answers checked come from the handle.
    buildFinder(f, s);
    if (HasFatalFailure()) return;
    voronoi_diagram *d = nullptr;
    const int32_t n = int32_t(s.x.size());
    ASSERT_EQ(voronoi_diagram_create(n, 0, 100, 0, 100, s.x.data(), s.y.data(), &d), 0);
    const std::vector<Query> queries = queriesFor(f.sites, rng);
    std::vector<double> qx, qy;
    for (const Query &q : queries) {
        qx.push_back(q.x);
        qy.push_back(q.y);
    }
    // Filled with a value that is no valid answer, so an entry the call leaves unwritten fails the
    // check.
    std::vector<int32_t> found(queries.size(), -7);
    EXPECT_EQ(voronoi_diagram_find(d, int32_t(qx.size()), qx.data(), qy.data(), found.data()),
              int32_t(qx.size()));
    for (size_t k = 0; k < qx.size(); ++k)
        ASSERT_EQ(checkAnswer(f, qx[k], qy[k], found[k]), "") << "seed " << seed << ", query "
                                                              << k;
    // Null arrays are accepted when there are no queries; with one query a null array is an error.
    EXPECT_EQ(voronoi_diagram_find(d, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(voronoi_diagram_find(d, -1, qx.data(), qy.data(), found.data()),
              VORONOI_GRAPH_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(voronoi_diagram_find(d, 1, nullptr, qy.data(), found.data()),
              VORONOI_GRAPH_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(voronoi_diagram_find(nullptr, 1, qx.data(), qy.data(), found.data()),
              VORONOI_GRAPH_ERROR_INVALID_ARGUMENT);

    const size_t count = size_t(n);
    std::vector<double> cx(count), cy(count), area(count);
    ASSERT_EQ(voronoi_diagram_centroids(d, cx.data(), cy.data(), area.data()), n);
    std::vector<int32_t> offsets(count + 1);
    // Called without a ring buffer to learn its length, then again with one of that size. The
    // vertices below are fetched in the same two steps.
    const int32_t entries = voronoi_diagram_cells(d, offsets.data(), nullptr, 0);
    std::vector<int32_t> ring(static_cast<size_t>(entries));
    ASSERT_EQ(voronoi_diagram_cells(d, offsets.data(), ring.data(), entries), entries);
    const int32_t vertices = voronoi_diagram_vertices(d, nullptr, nullptr, 0);
    std::vector<double> vx(static_cast<size_t>(vertices)), vy(vx.size());
    ASSERT_EQ(voronoi_diagram_vertices(d, vx.data(), vy.data(), vertices), vertices);
    double total = 0;
    for (int32_t i = 0; i < n; ++i) {
        const size_t k = size_t(i);
        total += area[k];
        // Equal offsets mean an empty ring. Only a repeat or a non-finite site may have one, since
        // the finite sites lie in the box and each first copy must own some area.
        if (offsets[k] == offsets[k + 1]) {
            EXPECT_EQ(area[k], 0) << "site " << i;
            EXPECT_TRUE(std::isnan(cx[k]) && std::isnan(cy[k])) << "site " << i;
            EXPECT_FALSE(findable(f, i)) << "site " << i;
            continue;
        }
        // Reversed infinite bounds, so the first vertex of the ring sets all four.
        double lowX = INFINITY, highX = -INFINITY, lowY = INFINITY, highY = -INFINITY;
        for (int32_t e = offsets[k]; e < offsets[k + 1]; ++e) {
            const size_t v = size_t(ring[size_t(e)]);
            lowX = std::min(lowX, vx[v]);
            highX = std::max(highX, vx[v]);
            lowY = std::min(lowY, vy[v]);
            highY = std::max(highY, vy[v]);
        }
        EXPECT_GT(area[k], 0) << "site " << i;
        // No tolerance: the centroid must stay within its cell's box even after rounding. A NaN
        // centroid fails too, as its comparisons are false.
        EXPECT_TRUE(cx[k] >= lowX && cx[k] <= highX && cy[k] >= lowY && cy[k] <= highY)
            << "site " << i;
    }
    // Gaps between cells would make the sum too small and overlaps too large. The allowance is
    // 1e-12 of the box's area of 10000.
    EXPECT_NEAR(total, 100.0 * 100.0, 1e-8);
    voronoi_diagram_free(d);
}

}  // namespace
}  // namespace vor
