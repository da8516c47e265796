// Seeded site sets shared by the benchmarks and the bit check. Everything is
// generated with our own integer generator, so a seed gives the same sites
// on every platform and standard library.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../../common/splitmix64.h"

namespace bench {

// splitmix64: small, fast and the same everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t next() { return splitmix64_next(&state); }
    // Uniform in [0, 1) with 53 random bits.
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Standard normal, Box-Muller.
    double normal() {
        const double u = 1.0 - unit();
        const double v = unit();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    uint64_t state;
};

struct Box {
    float x1, x2, y1, y2;
};

struct SiteSet {
    std::vector<float> x;
    std::vector<float> y;
    Box box;
    size_t size() const { return x.size(); }
};

enum class Distribution { Uniform, Clusters, JitteredGrid, IntegerGrid, Circle };

inline const char *distributionName(Distribution d) {
    switch (d) {
        case Distribution::Uniform: return "uniform";
        case Distribution::Clusters: return "clusters";
        case Distribution::JitteredGrid: return "jittered-grid";
        case Distribution::IntegerGrid: return "integer-grid";
        case Distribution::Circle: return "circle";
    }
    return "?";
}

constexpr Distribution ALL_DISTRIBUTIONS[] = {Distribution::Uniform, Distribution::Clusters,
                                              Distribution::JitteredGrid,
                                              Distribution::IntegerGrid, Distribution::Circle};

constexpr double SIDE = 1000.0;

// n sites of one distribution; the clip box is the square (or grid) that the
// distribution fills.
inline SiteSet makeSites(Distribution d, size_t n, uint64_t seed) {
    Random rng(seed * 0x100000001B3ull + static_cast<uint64_t>(d) + 1);
    SiteSet s;
    s.x.reserve(n);
    s.y.reserve(n);
    s.box = {0.0f, float(SIDE), 0.0f, float(SIDE)};
    const size_t side = static_cast<size_t>(std::ceil(std::sqrt(double(n))));
    switch (d) {
        case Distribution::Uniform:
            for (size_t i = 0; i < n; ++i) {
                s.x.push_back(float(rng.uniform(0, SIDE)));
                s.y.push_back(float(rng.uniform(0, SIDE)));
            }
            break;
        case Distribution::Clusters: {
            // 16 Gaussian clusters, sigma 2 % of the side; samples outside
            // the square are drawn again.
            constexpr int CLUSTERS = 16;
            double cx[CLUSTERS], cy[CLUSTERS];
            for (int k = 0; k < CLUSTERS; ++k) {
                cx[k] = rng.uniform(0.1 * SIDE, 0.9 * SIDE);
                cy[k] = rng.uniform(0.1 * SIDE, 0.9 * SIDE);
            }
            const double sigma = 0.02 * SIDE;
            while (s.x.size() < n) {
                const int k = int(rng.next() % CLUSTERS);
                const double x = cx[k] + sigma * rng.normal();
                const double y = cy[k] + sigma * rng.normal();
                if (x < 0 || x >= SIDE || y < 0 || y >= SIDE) continue;
                s.x.push_back(float(x));
                s.y.push_back(float(y));
            }
            break;
        }
        case Distribution::JitteredGrid: {
            // Cell centres moved by up to a quarter cell each way.
            const double cell = SIDE / double(side);
            for (size_t i = 0; i < n; ++i) {
                const double gx = double(i % side) + 0.5 + rng.uniform(-0.25, 0.25);
                const double gy = double(i / side) + 0.5 + rng.uniform(-0.25, 0.25);
                s.x.push_back(float(gx * cell));
                s.y.push_back(float(gy * cell));
            }
            break;
        }
        case Distribution::IntegerGrid: {
            // Exact integer coordinates: many equal x, equal y and
            // cocircular quadruples.
            const size_t rows = (n + side - 1) / (side == 0 ? 1 : side);
            for (size_t i = 0; i < n; ++i) {
                s.x.push_back(float(i % side));
                s.y.push_back(float(i / side));
            }
            s.box = {0.0f, float(side > 0 ? side - 1 : 0), 0.0f, float(rows > 0 ? rows - 1 : 0)};
            break;
        }
        case Distribution::Circle: {
            const double r = 0.45 * SIDE;
            const double phase = rng.unit();
            for (size_t i = 0; i < n; ++i) {
                const double t = 6.283185307179586 * (double(i) + phase) / double(n);
                s.x.push_back(float(0.5 * SIDE + r * std::cos(t)));
                s.y.push_back(float(0.5 * SIDE + r * std::sin(t)));
            }
            break;
        }
    }
    return s;
}

}  // namespace bench
