/*
 * Runs voronoi() on generated sites and judges the segments by geometry alone, with no second
 * engine to compare against. makeSites produces repeatable inputs, runVoronoi calls the engine
 * with guarded output arrays, and validateDiagram tests each segment against the box and against
 * the two sites nearest its midpoint. Problems found in the geometry come back as text, empty when
 * there are none, while misuse of the output arrays fails the calling test directly.
 */
#include "diagram_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "voronoi.h"

namespace vor_test {

namespace {

// A float holds this value exactly, so untouched elements can be found with a plain comparison.
constexpr float GUARD = -31415.25f;
constexpr size_t GUARDS = 8;

double dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// A small integer generator so that every platform makes the same inputs.
struct Rng {
    uint32_t state;
    // A xorshift step. A state of 0 would stay 0 for good, so the state must start non-zero.
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The result is at
    // least 0 and never rounds up to 1.
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }
};

}  // namespace

std::vector<Segment> runVoronoi(const std::vector<Point> &sites, Box box, float minDistance) {
    const int32_t n = static_cast<int32_t>(sites.size());
    const auto capacity = static_cast<size_t>(VORONOI_MAX_SEGMENTS(n));
    std::vector<float> xs, ys;
    for (const Point &p : sites) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    std::vector<float> out[4];
    for (auto &o : out) o.assign(capacity + GUARDS, GUARD);
    const int32_t k = voronoi(n, box.minX, box.maxX, box.minY, box.maxY, minDistance, xs.data(),
                              ys.data(), out[0].data(), out[1].data(), out[2].data(),
                              out[3].data());
    EXPECT_GE(k, 0);
    EXPECT_LE(static_cast<size_t>(k), capacity);
    // Everything from the returned count onwards must still hold the guard, inside the capacity as
    // well as past it. A negative count is treated as 0, so then the whole array is checked. Each
    // array reports its first bad element only.
    for (auto &o : out)
        for (size_t i = static_cast<size_t>(std::max(k, 0)); i < o.size(); ++i)
            if (o[i] != GUARD) {
                ADD_FAILURE() << "output written past the count at " << i;
                break;
            }
    std::vector<Segment> segments;
    for (int32_t i = 0; i < k; ++i) {
        const size_t j = static_cast<size_t>(i);
        segments.push_back({out[0][j], out[1][j], out[2][j], out[3][j]});
    }
    return segments;
}

std::string validateDiagram(const std::vector<Point> &sites, Box box,
                            const std::vector<Segment> &segments) {
    std::ostringstream problems;
    const size_t n = sites.size();
    const auto bound = static_cast<size_t>(VORONOI_MAX_SEGMENTS(n));
    if (segments.size() > bound) problems << segments.size() << " segments exceed " << bound << "\n";

    // Coincident sites count once: the nearest two must be distinct points.
    std::vector<Point> distinct = sites;
    std::sort(distinct.begin(), distinct.end(),
              [](Point a, Point b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    distinct.erase(std::unique(distinct.begin(), distinct.end(),
                               [](Point a, Point b) { return a.x == b.x && a.y == b.y; }),
                   distinct.end());

    // Tolerances grow with the largest coordinate of sites and box, but the scale is never below
    // 1. Sites and box within 500 give a slack of 0.005 and a tolerance of 1.
    double scale = 1;
    for (const Point &p : sites) scale = std::max({scale, std::fabs(double(p.x)), std::fabs(double(p.y))});
    scale = std::max({scale, std::fabs(double(box.minX)), std::fabs(double(box.maxX)),
                      std::fabs(double(box.minY)), std::fabs(double(box.maxY))});
    const double slack = 1e-5 * scale;
    const double tolerance = 2e-3 * scale;

    int reported = 0;
    for (size_t i = 0; i < segments.size() && reported < 5; ++i) {
        const Segment &s = segments[i];
        // A NaN coordinate fails these comparisons, so such a segment is reported as leaving the
        // box.
        const bool inside = s.x1 >= box.minX - slack && s.x1 <= box.maxX + slack &&
                            s.x2 >= box.minX - slack && s.x2 <= box.maxX + slack &&
                            s.y1 >= box.minY - slack && s.y1 <= box.maxY + slack &&
                            s.y2 >= box.minY - slack && s.y2 <= box.maxY + slack;
        if (!inside) {
            problems << "segment " << i << " (" << s.x1 << "," << s.y1 << ")-(" << s.x2 << ","
                     << s.y2 << ") leaves the box\n";
            ++reported;
            continue;
        }
        // A segment no longer than the tolerance has no reliable direction, and with fewer than
        // two distinct sites there is no bisector, so only the box test applies.
        if (dist(s.x1, s.y1, s.x2, s.y2) <= tolerance || distinct.size() < 2) continue;
        // The midpoint is used because at an end, where segments meet, three or more sites can be
        // equally near and the nearest two need not be the pair this segment separates.
        const double mx = (double(s.x1) + s.x2) / 2, my = (double(s.y1) + s.y2) / 2;
        size_t best = 0, second = 1;
        double d0 = INFINITY, d1 = INFINITY;
        for (size_t j = 0; j < distinct.size(); ++j) {
            const double d = dist(mx, my, distinct[j].x, distinct[j].y);
            // A new nearest site pushes the old one down to second. Distances 5, 3, 4 give best 0,
            // then best 1 with second 0, then second 2.
            if (d < d0) {
                second = best;
                d1 = d0;
                best = j;
                d0 = d;
            } else if (d < d1) {
                second = j;
                d1 = d;
            }
        }
        const Point &a = distinct[best], &b = distinct[second];
        const bool equidistant = d1 - d0 <= tolerance;
        // Both ends must lie on the bisector of that pair as well.
        const bool onBisector =
            std::fabs(dist(s.x1, s.y1, a.x, a.y) - dist(s.x1, s.y1, b.x, b.y)) <= tolerance &&
            std::fabs(dist(s.x2, s.y2, a.x, a.y) - dist(s.x2, s.y2, b.x, b.y)) <= tolerance;
        if (!equidistant || !onBisector) {
            problems << "segment " << i << " (" << s.x1 << "," << s.y1 << ")-(" << s.x2 << ","
                     << s.y2 << ") is not on the bisector of its nearest sites (" << a.x << ","
                     << a.y << ") and (" << b.x << "," << b.y << "): " << d0 << " vs " << d1
                     << "\n";
            ++reported;
        }
    }
    return problems.str();
}

std::vector<Point> makeSites(Shape shape, int32_t count, uint32_t seed) {
    // Seed 0 gives state 1, so the generator does not get stuck at zero.
    Rng rng{seed * 2654435761u + 1u};
    std::vector<Point> sites;
    // Sites per grid row, rounded up: 10 sites give rows of 4, 4 and 2.
    const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(double(count))));
    float cx = 0, cy = 0;
    for (int32_t i = 0; i < count; ++i) {
        switch (shape) {
        case Shape::Uniform:
            // Braced values are evaluated left to right, so x takes the first draw and y the
            // second on every compiler.
            sites.push_back({rng.unit() * 1000 - 500, rng.unit() * 1000 - 500});
            break;
        case Shape::Clustered:
            // A new centre every 50 sites, with offsets of up to 10 either way: 120 sites make
            // three clusters, the last of 20.
            if (i % 50 == 0) {
                cx = rng.unit() * 1000 - 500;
                cy = rng.unit() * 1000 - 500;
            }
            sites.push_back({cx + (rng.unit() - 0.5f) * 20, cy + (rng.unit() - 0.5f) * 20});
            break;
        case Shape::Grid:
            sites.push_back({static_cast<float>(i % side) * 10, static_cast<float>(i / side) * 10});
            break;
        case Shape::Duplicated:
            // Sites 2, 5, 8 and so on repeat an earlier one. The others are whole numbers from 0
            // to 99, so they can coincide by chance too.
            if (i % 3 == 2 && !sites.empty())
                sites.push_back(sites[rng.next() % sites.size()]);
            else
                sites.push_back({std::floor(rng.unit() * 100), std::floor(rng.unit() * 100)});
            break;
        }
    }
    return sites;
}

}  // namespace vor_test
