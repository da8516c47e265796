// Structured site families: the arrangements that defeat hash strips and
// bucket lists (shared x, crowded strips, cocircular sites, events far above
// the sites), next to the ordinary ones. Shared by the benchmarks, the
// differential tests against the reference engine and the fuzzer's decoder.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "inputs.h"

namespace bench {

// Turns a family, a site count and a seed into a set of sites with a box around them. makeFamily
// seeds one generator from the seed and the family's numeric value, runs that family's case to
// append n sites, then measures the finished sites to set the box. The enumerator's position
// therefore feeds the random stream: inserting or reordering entries changes the sites that later
// families produce for the same seed. ALL_FAMILIES and familyName mirror the enum by hand, so that
// callers can walk the families and match them by name.
enum class Family {
    Uniform,
    Clusters,
    IntegerGrid,
    JitteredGrid,
    VerticalLine,
    HorizontalLine,
    TwoVerticalLines,  // at the bounding box's sides
    TenVerticalLines,
    Circle,
    LowerHalfCircle,
    Parabola,           // y = x^2
    ExponentialX,       // x = 1.001^i, random y (i scaled down beyond 8e4 sites)
    ThinStrip,          // a thin horizontal strip
    ClustersWithOutlier,  // clusters in [0, 1]^2 and one far outlier
    // Beyond the list above, for the general case.
    RotatedGrid,      // a square lattice turned by 45 degrees: many cocircular quadruples
    HexLattice,
    ConcentricCircles,
    Diagonal,         // on the line y = x
    QuantizedX,       // random y, x on 32 values
    Spiral,           // sunflower spiral
    Duplicates,       // uniform sites, each repeated
};

// A family missing here still works when passed to makeFamily directly, but loops over this array,
// such as a lookup by name, never reach it.
constexpr Family ALL_FAMILIES[] = {
    Family::Uniform,          Family::Clusters,        Family::IntegerGrid,
    Family::JitteredGrid,     Family::VerticalLine,    Family::HorizontalLine,
    Family::TwoVerticalLines, Family::TenVerticalLines, Family::Circle,
    Family::LowerHalfCircle,  Family::Parabola,        Family::ExponentialX,
    Family::ThinStrip,        Family::ClustersWithOutlier, Family::RotatedGrid,
    Family::HexLattice,       Family::ConcentricCircles, Family::Diagonal,
    Family::QuantizedX,       Family::Spiral,          Family::Duplicates,
};

// Names have to stay distinct, because the benchmark's option parser compares its text with each
// of them and takes every match. The switch has no default, so a compiler that warns about
// unhandled enumerators can point out a new family without a name.
inline const char *familyName(Family f) {
    switch (f) {
        case Family::Uniform: return "uniform";
        case Family::Clusters: return "clusters";
        case Family::IntegerGrid: return "integer-grid";
        case Family::JitteredGrid: return "jittered-grid";
        case Family::VerticalLine: return "vertical-line";
        case Family::HorizontalLine: return "horizontal-line";
        case Family::TwoVerticalLines: return "two-vertical-lines";
        case Family::TenVerticalLines: return "ten-vertical-lines";
        case Family::Circle: return "circle";
        case Family::LowerHalfCircle: return "lower-half-circle";
        case Family::Parabola: return "parabola";
        case Family::ExponentialX: return "exponential-x";
        case Family::ThinStrip: return "thin-strip";
        case Family::ClustersWithOutlier: return "clusters-outlier";
        case Family::RotatedGrid: return "rotated-grid";
        case Family::HexLattice: return "hex-lattice";
        case Family::ConcentricCircles: return "concentric-circles";
        case Family::Diagonal: return "diagonal";
        case Family::QuantizedX: return "quantized-x";
        case Family::Spiral: return "spiral";
        case Family::Duplicates: return "duplicates";
    }
    return "?";
}

// n sites of one family, with a box around them (10 % margin).
inline SiteSet makeFamily(Family f, size_t n, uint64_t seed) {
    // The family's value is mixed in so that two families given the same seed start from different
    // generator states rather than sharing one sequence of draws.
    Random rng(seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(f) * 7919 + 3);
    SiteSet s;
    s.x.reserve(n);
    s.y.reserve(n);
    const double pi2 = 6.283185307179586;
    // Positions are worked out in double and rounded to float once, here, so a shape such as a
    // circle is exact only up to float rounding.
    auto add = [&s](double x, double y) {
        s.x.push_back(float(x));
        s.y.push_back(float(y));
    };
    // Row length for the lattice families, rounded up so that n sites need at most that many rows:
    // n = 10 gives 4, filled as rows of 4, 4 and 2. With n = 0 it is 0, but the loops that divide
    // by it then never run.
    const size_t side = static_cast<size_t>(std::ceil(std::sqrt(double(n))));
    switch (f) {
        case Family::Uniform:
            for (size_t i = 0; i < n; ++i) add(rng.uniform(0, 1000), rng.uniform(0, 1000));
            break;
        case Family::Clusters:
        case Family::ClustersWithOutlier: {
            // Both cluster families share this code; the outlier one shrinks the clusters by a
            // factor of 1000, so that its last site lies far away relative to their size.
            const bool unit = f == Family::ClustersWithOutlier;
            const double extent = unit ? 1.0 : 1000.0;
            double cx[16], cy[16];
            for (int k = 0; k < 16; ++k) {
                cx[k] = rng.uniform(0.1, 0.9) * extent;
                cy[k] = rng.uniform(0.1, 0.9) * extent;
            }
            // One place is held back for the outlier, which keeps the total at n. The test for n >
            // 0 prevents the unsigned subtraction from wrapping; n = 1 yields the outlier alone.
            const size_t inClusters = unit && n > 0 ? n - 1 : n;
            for (size_t i = 0; i < inClusters; ++i) {
                const int k = int(rng.next() % 16);
                // The offset is a normal deviate times 2 % of the extent and is not clamped, so a
                // site may stray outside the nominal square. The box is measured afterwards and
                // still covers it.
                add(cx[k] + 0.02 * extent * rng.normal(), cy[k] + 0.02 * extent * rng.normal());
            }
            if (unit && n > 0) add(1000.0, 1000.0);
            break;
        }
        case Family::IntegerGrid:
            for (size_t i = 0; i < n; ++i) add(double(i % side), double(i / side));
            break;
        case Family::JitteredGrid:
            for (size_t i = 0; i < n; ++i)
                add(double(i % side) + rng.uniform(-0.25, 0.25),
                    double(i / side) + rng.uniform(-0.25, 0.25));
            break;
        case Family::VerticalLine:
            for (size_t i = 0; i < n; ++i) add(5.0, rng.uniform(0, 1000));
            break;
        case Family::HorizontalLine:
            for (size_t i = 0; i < n; ++i) add(rng.uniform(0, 1000), 5.0);
            break;
        case Family::TwoVerticalLines:
            // Sites alternate by index, so the lines' counts differ by at most one; only y is
            // random.
            for (size_t i = 0; i < n; ++i) add(i % 2 ? 1000.0 : 0.0, rng.uniform(0, 1000));
            break;
        case Family::TenVerticalLines:
            for (size_t i = 0; i < n; ++i) add(100.0 * double(rng.next() % 10), rng.uniform(0, 1000));
            break;
        case Family::Circle:
            for (size_t i = 0; i < n; ++i) {
                const double t = pi2 * rng.unit();
                add(500 + 450 * std::cos(t), 500 + 450 * std::sin(t));
            }
            break;
        case Family::LowerHalfCircle:
            for (size_t i = 0; i < n; ++i) {
                // The negative factor keeps the angle between -pi and 0, where the sine is not
                // positive, so no site rises above the centre's y of 500.
                const double t = -0.5 * pi2 * rng.unit();
                add(500 + 450 * std::cos(t), 500 + 450 * std::sin(t));
            }
            break;
        case Family::Parabola:
            for (size_t i = 0; i < n; ++i) {
                const double x = rng.uniform(-30, 30);
                add(x, x * x);
            }
            break;
        case Family::ExponentialX: {
            // Beyond 80 000 sites the exponent is spread out, so that x
            // stays within float range (1.001^80000 is about 5.5e34).
            const double step = n > 80000 ? 80000.0 / double(n) : 1.0;
            for (size_t i = 0; i < n; ++i)
                add(std::pow(1.001, double(i) * step), rng.uniform(0, 1000));
            break;
        }
        case Family::ThinStrip:
            for (size_t i = 0; i < n; ++i) add(rng.uniform(0, 1000), rng.uniform(0, 0.01));
            break;
        case Family::RotatedGrid:
            for (size_t i = 0; i < n; ++i) {
                const double gx = double(i % side), gy = double(i / side);
                // The sum and difference of the indices turn the lattice and stretch it by
                // sqrt(2). Coordinates stay whole numbers, which float holds exactly at moderate
                // sizes: the unit cell becomes (0,0), (1,-1), (1,1), (2,0), all at distance 1 from
                // (1,0), so the cocircularity is exact.
                add(gx + gy, gy - gx);
            }
            break;
        case Family::HexLattice:
            for (size_t i = 0; i < n; ++i) {
                const double row = double(i / side);
                // Odd rows shift by half a step and rows lie sqrt(3)/2 apart, which puts
                // neighbours in adjacent rows at distance 1: 0.5^2 + 0.866^2 = 1.
                add(double(i % side) + 0.5 * double((i / side) % 2), row * 0.8660254037844386);
            }
            break;
        case Family::ConcentricCircles:
            for (size_t i = 0; i < n; ++i) {
                // Eight radii from 50 to 400 and 720 half-degree angles allow 5760 positions, so
                // larger sets are bound to contain coincident sites.
                const double r = 50.0 * double(1 + rng.next() % 8);
                const double t = pi2 * double(rng.next() % 720) / 720.0;
                add(500 + r * std::cos(t), 500 + r * std::sin(t));
            }
            break;
        case Family::Diagonal:
            for (size_t i = 0; i < n; ++i) {
                const double t = rng.uniform(0, 1000);
                // One draw serves both coordinates, so x and y round to the same float and the
                // sites are exactly collinear.
                add(t, t);
            }
            break;
        case Family::QuantizedX:
            for (size_t i = 0; i < n; ++i)
                add(double(rng.next() % 32) * 31.25, rng.uniform(0, 1000));
            break;
        case Family::Spiral:
            for (size_t i = 0; i < n; ++i) {
                // The squared radius grows by 1 per site, so each site adds the same area and the
                // density stays even. The fixed turn, about 137.5 degrees, keeps successive sites
                // from lining up in spokes.
                const double r = std::sqrt(double(i) + 0.5);
                const double t = double(i) * 2.399963229728653;
                add(r * std::cos(t), r * std::sin(t));
            }
            break;
        case Family::Duplicates:
            for (size_t i = 0; i < n; ++i) {
                // Indices 2, 5, 8 and so on copy a site chosen from those already added, which may
                // itself be a copy. Nine sites thus hold three copies, and one position can occur
                // more than twice.
                if (i % 3 == 2 && !s.x.empty()) {
                    const size_t j = size_t(rng.next() % s.x.size());
                    add(s.x[j], s.y[j]);
                } else {
                    add(rng.uniform(0, 1000), rng.uniform(0, 1000));
                }
            }
            break;
    }
    // The bounding box grown by 10 % (at least 1) on each side.
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // The first site sets all four limits, so the zeros above survive only when there are no
    // sites; the box is then -1 to 1 on both axes.
    for (size_t i = 0; i < s.x.size(); ++i) {
        if (i == 0 || s.x[i] < x0) x0 = s.x[i];
        if (i == 0 || s.x[i] > x1) x1 = s.x[i];
        if (i == 0 || s.y[i] < y0) y0 = s.y[i];
        if (i == 0 || s.y[i] > y1) y1 = s.y[i];
    }
    // The floor of 1 keeps the box from collapsing when all sites share a coordinate: a vertical
    // line at x = 5 gets the x range 4 to 6, while a spread of 1000 gets 100 on each side.
    const float mx = std::fmax(0.1f * (x1 - x0), 1.0f), my = std::fmax(0.1f * (y1 - y0), 1.0f);
    s.box = {x0 - mx, x1 + mx, y0 - my, y1 + my};
    return s;
}

}  // namespace bench
