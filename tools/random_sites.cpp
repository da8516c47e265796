/*
 * Fills a Sites record with coordinates computed from a count, a seed and a distribution.
 * randomSites reserves room, seeds one generator and passes it by reference to the chosen filler,
 * which appends one x and one y per site so that both vectors stay the same length. Each draw
 * advances the shared state, so the order of draws is part of the result: swapping, adding or
 * removing one changes the sites that a seed gives.
 */
#include "random_sites.h"

#include <algorithm>
#include <cmath>

#include "../common/splitmix64.h"

namespace vcli {

namespace {

constexpr double SIDE = 1000.0;

struct SplitMix {
    std::uint64_t state;
    std::uint64_t next() { return splitmix64_next(&state); }
    // Uniform in [0, 1), 53 random bits, exact.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
};

void uniform(Sites &sites, std::int64_t count, SplitMix &rng) {
    for (std::int64_t i = 0; i < count; ++i) {
        // x is drawn before y, in its own statement, which fixes the order. The narrowing to float
        // can round a value just below SIDE up to 1000 itself.
        sites.x.push_back(static_cast<float>(rng.unit() * SIDE));
        sites.y.push_back(static_cast<float>(rng.unit() * SIDE));
    }
}

// A bell-shaped offset in (-1, 1): the mean of three uniforms, recentred.
// The draws are sequenced: the operands of + may be evaluated in any order.
double bump(SplitMix &rng) {
    const double first = rng.unit();
    const double second = rng.unit();
    const double third = rng.unit();
    // The sum lies between 0 and 3, so this centres it on 0: three draws of 0.5 give 0, three of
    // 0.75 give 0.5.
    return (first + second + third) / 1.5 - 1.0;
}

void clusters(Sites &sites, std::int64_t count, SplitMix &rng) {
    // One centre per 32 sites: 100 sites get 3, 512 or more get 16. The lower limit of 1 keeps the
    // remainder below from dividing by zero when count is under 32.
    const std::int64_t centres = std::clamp<std::int64_t>(count / 32, 1, 16);
    std::vector<double> cx, cy, spread;
    for (std::int64_t c = 0; c < centres; ++c) {
        // Centres fall between 150 and 850 and spreads between 40 and 120, so sites stay within
        // about 30 to 970 and the clamp further down is only a guard.
        cx.push_back(SIDE * (0.15 + 0.7 * rng.unit()));
        cy.push_back(SIDE * (0.15 + 0.7 * rng.unit()));
        spread.push_back(SIDE * (0.04 + 0.08 * rng.unit()));
    }
    for (std::int64_t i = 0; i < count; ++i) {
        const std::size_t c = static_cast<std::size_t>(rng.next() % static_cast<std::uint64_t>(centres));
        const double x = cx[c] + spread[c] * bump(rng);
        const double y = cy[c] + spread[c] * bump(rng);
        sites.x.push_back(static_cast<float>(std::clamp(x, 0.0, SIDE)));
        sites.y.push_back(static_cast<float>(std::clamp(y, 0.0, SIDE)));
    }
}

void grid(Sites &sites, std::int64_t count) {
    // Finds the smallest square grid that holds count. For 10 sites that is 4 columns with a
    // spacing of 250; site 9 is in column 1, row 2, at (375, 625).
    std::int64_t columns = 1;
    while (columns * columns < count) ++columns;
    const double spacing = SIDE / static_cast<double>(columns);
    for (std::int64_t i = 0; i < count; ++i) {
        sites.x.push_back(static_cast<float>((static_cast<double>(i % columns) + 0.5) * spacing));
        sites.y.push_back(static_cast<float>((static_cast<double>(i / columns) + 0.5) * spacing));
    }
}

}  // namespace

// Matching is exact, case included; on false, distribution keeps its earlier value.
bool parseDistribution(std::string_view text, Distribution &distribution) {
    if (text == "uniform") distribution = Distribution::Uniform;
    else if (text == "clusters") distribution = Distribution::Clusters;
    else if (text == "grid") distribution = Distribution::Grid;
    else return false;
    return true;
}

Sites randomSites(std::int64_t count, std::uint64_t seed, Distribution distribution) {
    Sites sites;
    // Must come before the casts below, which would turn a negative count into a huge size.
    if (count <= 0) return sites;
    sites.x.reserve(static_cast<std::size_t>(count));
    sites.y.reserve(static_cast<std::size_t>(count));
    SplitMix rng{seed};
    switch (distribution) {
    case Distribution::Uniform: uniform(sites, count, rng); break;
    case Distribution::Clusters: clusters(sites, count, rng); break;
    case Distribution::Grid: grid(sites, count); break;
    }
    return sites;
}

}  // namespace vcli
