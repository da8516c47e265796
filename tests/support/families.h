// Structured site families: the arrangements that defeat hash strips and
// bucket lists (shared x, crowded strips, cocircular sites, events far above
// the sites), lines whose sites differ by a float ulp or two (breakpoints
// crowd within rounding distance of each other), and mixes that grow a long
// beach line first and meet crowding later, next to the ordinary ones.
// Shared by the benchmarks, the differential tests against the reference
// engine and the fuzzer's decoder.
//
// A family's sites depend on (n, seed) and on its enum value alone, so new
// families go at the end: the others keep every site.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "inputs.h"

namespace bench {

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
    // Crowding within rounding: x moved by float ulps.
    JitteredVerticalLine,      // x = 500 moved by -1, 0 or +1 ulp, random y
    JitteredVerticalLine2Ulps, // x = 500 moved by up to 2 ulps either way
    UlpApartLines,             // three vertical lines one ulp apart, near x = 1000
    UlpApartRows,              // the same three lines, each y on all three
    JitteredLine2e31,          // x = 2^31 moved by up to 2 ulps
    JitteredLine2e40,          // x = 2^40 moved by up to 2 ulps
    DoubledJitteredLine,       // every site of the jittered line twice
    // A vertical line at the left end, below the rest (n/10 sites, at most
    // 5000), which makes the beach line long before the rest arrives.
    LineThenCircle,
    LineThenLowerHalfCircle,
    LineThenParabola,
    LineThenThinStrip,
    LineThenRings,             // concentric circles, sites on a grid of angles
    // Magnitudes: x = 10^(30 i / n), random y.
    PowerOfTenX,
    // Sites of equal height among others: the line ends in long runs of
    // half-edges that answer the right-of test by rule.
    HorizontalRows,            // 16 horizontal rows, random x
    HorizontalLineThenCloud,   // half the sites on y = 0, the rest scattered above
};

constexpr Family ALL_FAMILIES[] = {
    Family::Uniform,          Family::Clusters,        Family::IntegerGrid,
    Family::JitteredGrid,     Family::VerticalLine,    Family::HorizontalLine,
    Family::TwoVerticalLines, Family::TenVerticalLines, Family::Circle,
    Family::LowerHalfCircle,  Family::Parabola,        Family::ExponentialX,
    Family::ThinStrip,        Family::ClustersWithOutlier, Family::RotatedGrid,
    Family::HexLattice,       Family::ConcentricCircles, Family::Diagonal,
    Family::QuantizedX,       Family::Spiral,          Family::Duplicates,
    Family::JitteredVerticalLine, Family::JitteredVerticalLine2Ulps, Family::UlpApartLines,
    Family::UlpApartRows,     Family::JitteredLine2e31, Family::JitteredLine2e40,
    Family::DoubledJitteredLine, Family::LineThenCircle, Family::LineThenLowerHalfCircle,
    Family::LineThenParabola, Family::LineThenThinStrip, Family::LineThenRings,
    Family::PowerOfTenX,      Family::HorizontalRows,  Family::HorizontalLineThenCloud,
};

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
        case Family::JitteredVerticalLine: return "jittered-vertical-line";
        case Family::JitteredVerticalLine2Ulps: return "jittered-vertical-line-2ulp";
        case Family::UlpApartLines: return "ulp-apart-lines";
        case Family::UlpApartRows: return "ulp-apart-rows";
        case Family::JitteredLine2e31: return "jittered-line-2e31";
        case Family::JitteredLine2e40: return "jittered-line-2e40";
        case Family::DoubledJitteredLine: return "doubled-jittered-line";
        case Family::LineThenCircle: return "line-then-circle";
        case Family::LineThenLowerHalfCircle: return "line-then-lower-half-circle";
        case Family::LineThenParabola: return "line-then-parabola";
        case Family::LineThenThinStrip: return "line-then-thin-strip";
        case Family::LineThenRings: return "line-then-rings";
        case Family::PowerOfTenX: return "power-of-ten-x";
        case Family::HorizontalRows: return "horizontal-rows";
        case Family::HorizontalLineThenCloud: return "horizontal-line-then-cloud";
    }
    return "?";
}

// x moved by `ulps` representable floats (negative: downward).
inline float ulpsAway(float x, int ulps) {
    const float toward = std::numeric_limits<float>::infinity() * (ulps < 0 ? -1.0f : 1.0f);
    for (int k = ulps < 0 ? -ulps : ulps; k > 0; --k) x = std::nextafter(x, toward);
    return x;
}

// A uniformly drawn whole number of ulps in [-most, most].
inline int randomUlps(Random &rng, int most) {
    return int(rng.next() % uint64_t(2 * most + 1)) - most;
}

// Sites on the line at x0, each x moved by up to `most` ulps, random y.
inline void addJitteredLine(SiteSet &s, Random &rng, size_t n, float x0, int most) {
    for (size_t i = 0; i < n; ++i) {
        s.x.push_back(ulpsAway(x0, randomUlps(rng, most)));
        s.y.push_back(float(rng.uniform(0, 1000)));
    }
}

// n sites of one family, with a box around them (10 % margin). Where a site
// takes two draws, y is drawn first, in a statement of its own: C++ leaves
// the order of a call's arguments open, and compilers differ (GCC, which
// made the recorded results, draws the last argument first).
inline SiteSet makeFamily(Family f, size_t n, uint64_t seed) {
    Random rng(seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(f) * 7919 + 3);
    SiteSet s;
    s.x.reserve(n);
    s.y.reserve(n);
    const double pi2 = 6.283185307179586;
    auto add = [&s](double x, double y) {
        s.x.push_back(float(x));
        s.y.push_back(float(y));
    };
    const size_t side = static_cast<size_t>(std::ceil(std::sqrt(double(n))));
    switch (f) {
        case Family::Uniform:
            for (size_t i = 0; i < n; ++i) {
                const double y = rng.uniform(0, 1000);
                add(rng.uniform(0, 1000), y);
            }
            break;
        case Family::Clusters:
        case Family::ClustersWithOutlier: {
            const bool unit = f == Family::ClustersWithOutlier;
            const double extent = unit ? 1.0 : 1000.0;
            double cx[16], cy[16];
            for (int k = 0; k < 16; ++k) {
                cx[k] = rng.uniform(0.1, 0.9) * extent;
                cy[k] = rng.uniform(0.1, 0.9) * extent;
            }
            const size_t inClusters = unit && n > 0 ? n - 1 : n;
            for (size_t i = 0; i < inClusters; ++i) {
                const int k = int(rng.next() % 16);
                const double y = cy[k] + 0.02 * extent * rng.normal();
                add(cx[k] + 0.02 * extent * rng.normal(), y);
            }
            if (unit && n > 0) add(1000.0, 1000.0);
            break;
        }
        case Family::IntegerGrid:
            for (size_t i = 0; i < n; ++i) add(double(i % side), double(i / side));
            break;
        case Family::JitteredGrid:
            for (size_t i = 0; i < n; ++i) {
                const double y = double(i / side) + rng.uniform(-0.25, 0.25);
                add(double(i % side) + rng.uniform(-0.25, 0.25), y);
            }
            break;
        case Family::VerticalLine:
            for (size_t i = 0; i < n; ++i) add(5.0, rng.uniform(0, 1000));
            break;
        case Family::HorizontalLine:
            for (size_t i = 0; i < n; ++i) add(rng.uniform(0, 1000), 5.0);
            break;
        case Family::TwoVerticalLines:
            for (size_t i = 0; i < n; ++i) add(i % 2 ? 1000.0 : 0.0, rng.uniform(0, 1000));
            break;
        case Family::TenVerticalLines:
            for (size_t i = 0; i < n; ++i) {
                const double y = rng.uniform(0, 1000);
                add(100.0 * double(rng.next() % 10), y);
            }
            break;
        case Family::Circle:
            for (size_t i = 0; i < n; ++i) {
                const double t = pi2 * rng.unit();
                add(500 + 450 * std::cos(t), 500 + 450 * std::sin(t));
            }
            break;
        case Family::LowerHalfCircle:
            for (size_t i = 0; i < n; ++i) {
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
            for (size_t i = 0; i < n; ++i) {
                const double y = rng.uniform(0, 0.01);
                add(rng.uniform(0, 1000), y);
            }
            break;
        case Family::RotatedGrid:
            for (size_t i = 0; i < n; ++i) {
                const double gx = double(i % side), gy = double(i / side);
                add(gx + gy, gy - gx);
            }
            break;
        case Family::HexLattice:
            for (size_t i = 0; i < n; ++i) {
                const double row = double(i / side);
                add(double(i % side) + 0.5 * double((i / side) % 2), row * 0.8660254037844386);
            }
            break;
        case Family::ConcentricCircles:
            for (size_t i = 0; i < n; ++i) {
                const double r = 50.0 * double(1 + rng.next() % 8);
                const double t = pi2 * double(rng.next() % 720) / 720.0;
                add(500 + r * std::cos(t), 500 + r * std::sin(t));
            }
            break;
        case Family::Diagonal:
            for (size_t i = 0; i < n; ++i) {
                const double t = rng.uniform(0, 1000);
                add(t, t);
            }
            break;
        case Family::QuantizedX:
            for (size_t i = 0; i < n; ++i) {
                const double y = rng.uniform(0, 1000);
                add(double(rng.next() % 32) * 31.25, y);
            }
            break;
        case Family::Spiral:
            for (size_t i = 0; i < n; ++i) {
                const double r = std::sqrt(double(i) + 0.5);
                const double t = double(i) * 2.399963229728653;
                add(r * std::cos(t), r * std::sin(t));
            }
            break;
        case Family::Duplicates:
            for (size_t i = 0; i < n; ++i) {
                if (i % 3 == 2 && !s.x.empty()) {
                    const size_t j = size_t(rng.next() % s.x.size());
                    add(s.x[j], s.y[j]);
                } else {
                    const double y = rng.uniform(0, 1000);
                    add(rng.uniform(0, 1000), y);
                }
            }
            break;
        case Family::JitteredVerticalLine:
            addJitteredLine(s, rng, n, 500.0f, 1);
            break;
        case Family::JitteredVerticalLine2Ulps:
            addJitteredLine(s, rng, n, 500.0f, 2);
            break;
        case Family::UlpApartLines:
            for (size_t i = 0; i < n; ++i) {
                s.x.push_back(ulpsAway(1000.0f, int(i % 3) - 1));
                s.y.push_back(float(rng.uniform(0, 1000)));
            }
            break;
        case Family::UlpApartRows: {
            float y = 0;
            for (size_t i = 0; i < n; ++i) {
                if (i % 3 == 0) y = float(rng.uniform(0, 1000));
                s.x.push_back(ulpsAway(1000.0f, int(i % 3) - 1));
                s.y.push_back(y);
            }
            break;
        }
        case Family::JitteredLine2e31:
            addJitteredLine(s, rng, n, 2147483648.0f, 2);
            break;
        case Family::JitteredLine2e40:
            addJitteredLine(s, rng, n, 1099511627776.0f, 2);
            break;
        case Family::DoubledJitteredLine:
            while (s.x.size() < n) {
                const float x = ulpsAway(500.0f, randomUlps(rng, 2));
                const double y = rng.uniform(0, 1000);
                for (int copy = 0; copy < 2 && s.x.size() < n; ++copy) add(x, y);
            }
            break;
        case Family::LineThenCircle:
        case Family::LineThenLowerHalfCircle:
        case Family::LineThenParabola:
        case Family::LineThenThinStrip:
        case Family::LineThenRings: {
            // The line at x = 0 with y below 100; the rest in x in [0, 1000],
            // y above 200.
            const size_t onLine = n / 10 < 5000 ? n / 10 : 5000;
            for (size_t i = 0; i < onLine; ++i) add(0.0, rng.uniform(0, 100));
            for (size_t i = onLine; i < n; ++i) {
                if (f == Family::LineThenCircle || f == Family::LineThenLowerHalfCircle) {
                    const double t = (f == Family::LineThenCircle ? pi2 : -0.5 * pi2) * rng.unit();
                    add(500 + 450 * std::cos(t), 700 + 450 * std::sin(t));
                } else if (f == Family::LineThenParabola) {
                    const double t = rng.uniform(-30, 30);
                    add(550 + 15 * t, 200 + t * t);
                } else if (f == Family::LineThenThinStrip) {
                    const double y = 500 + rng.uniform(0, 0.01);
                    add(rng.uniform(0, 1000), y);
                } else {
                    const double r = 50.0 * double(1 + rng.next() % 8);
                    const double t = pi2 * double(rng.next() % 720) / 720.0;
                    add(500 + r * std::cos(t), 700 + r * std::sin(t));
                }
            }
            break;
        }
        case Family::PowerOfTenX:
            for (size_t i = 0; i < n; ++i)
                add(std::pow(10.0, 30.0 * double(i) / double(n)), rng.uniform(0, 1000));
            break;
        case Family::HorizontalRows:
            for (size_t i = 0; i < n; ++i) {
                const double y = 62.5 * double(rng.next() % 16);
                add(rng.uniform(0, 1000), y);
            }
            break;
        case Family::HorizontalLineThenCloud:
            for (size_t i = 0; i < n; ++i) {
                const double y = i < n / 2 ? 0.0 : rng.uniform(1, 1000);
                add(rng.uniform(0, 1000), y);
            }
            break;
    }
    // The bounding box grown by 10 % (at least 1) on each side.
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (size_t i = 0; i < s.x.size(); ++i) {
        if (i == 0 || s.x[i] < x0) x0 = s.x[i];
        if (i == 0 || s.x[i] > x1) x1 = s.x[i];
        if (i == 0 || s.y[i] < y0) y0 = s.y[i];
        if (i == 0 || s.y[i] > y1) y1 = s.y[i];
    }
    const float mx = std::fmax(0.1f * (x1 - x0), 1.0f), my = std::fmax(0.1f * (y1 - y0), 1.0f);
    s.box = {x0 - mx, x1 + mx, y0 - my, y1 + my};
    return s;
}

}  // namespace bench
