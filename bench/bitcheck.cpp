// Hashes the exact output bits of voronoi over a fixed, varied set of
// inputs. Any change of the library that is meant to be a pure speed-up must
// leave the hash unchanged.
//
//   bitcheck                  print the combined hash
//   bitcheck --list           also print one hash per case
//   bitcheck --expect FILE    exit 1 unless the hash equals the one in FILE
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "../tests/support/inputs.h"
#include "voronoi.h"

namespace {

// One input for voronoi. The name appears in the --list output and is not hashed. Since -1 in
// count means "take the number of sites", a case cannot ask for a numSites of exactly -1.
struct Case {
    std::string name;
    bench::SiteSet sites;
    float minDistance = 0.0f;
    int32_t count = -1;  // passed as numSites when not -1 (negative counts)
};

// FNV-1a over raw bytes: each byte is xored in before the multiplication, so the order of the
// bytes matters as well as their values. Hashing bytes also tells apart floats that compare equal,
// such as 0.0f and -0.0f.
class Fnv {
public:
    void add(const void *data, size_t size) {
        const auto *bytes = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 0x100000001B3ull;
        }
    }
    uint64_t value() const { return hash; }

private:
    uint64_t hash = 0xCBF29CE484222325ull;
};

uint64_t runCase(const Case &c, int32_t &segments) {
    const int32_t n = c.count != -1 ? c.count : int32_t(c.sites.size());
    // Room for 4n - 5 segments: 3 for two sites, 7 for three. For one site the formula would wrap
    // around in size_t, so below two sites the capacity is 0 and the arrays hold just the spare
    // entry. Widening before the multiplication keeps a large n from overflowing int32_t.
    const size_t capacity = n >= 2 ? size_t(4) * size_t(n) - 5 : 0;
    // One spare entry each, so that a write past the count shows in the hash.
    std::vector<float> x1(capacity + 1, -7.0f), y1(x1), x2(x1), y2(x1);
    const bench::Box &b = c.sites.box;
    // For n of zero or less both coordinate pointers are null, even when the case holds sites, as
    // negative-count does.
    const int32_t k = voronoi(n, b.x1, b.x2, b.y1, b.y2, c.minDistance,
                              n > 0 ? c.sites.x.data() : nullptr,
                              n > 0 ? c.sites.y.data() : nullptr, x1.data(), y1.data(),
                              x2.data(), y2.data());
    segments = k;
    Fnv h;
    h.add(&k, sizeof k);
    // The whole arrays are hashed, not just the first k entries, so a stray write behind the last
    // segment shows too. Untouched entries contribute their -7.0f.
    for (auto *v : {&x1, &y1, &x2, &y2}) h.add(v->data(), v->size() * sizeof(float));
    return h.value();
}

bench::SiteSet fromPoints(const std::vector<float> &xy, bench::Box box) {
    bench::SiteSet s;
    // Testing i + 1 avoids subtracting from an unsigned zero when the list is empty, and drops a
    // last value that has no partner.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        s.x.push_back(xy[i]);
        s.y.push_back(xy[i + 1]);
    }
    s.box = box;
    return s;
}

// The order is part of the result: main chains the case hashes in sequence, and one random stream
// runs through several groups. Adding, removing or moving a case or a draw changes the combined
// hash even if voronoi stays the same.
std::vector<Case> makeCases() {
    using bench::Distribution;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const bench::Box unit{0, 1000, 0, 1000};
    std::vector<Case> cases;

    // Every distribution at a spread of sizes, small ones included.
    const size_t sizes[] = {2, 3, 4, 5, 7, 12, 31, 100, 1000, 20000};
    uint64_t seed = 1;
    for (Distribution d : bench::ALL_DISTRIBUTIONS)
        for (size_t n : sizes)
            cases.push_back({std::string(bench::distributionName(d)) + "/" + std::to_string(n),
                             bench::makeSites(d, n, seed++)});
    cases.push_back({"uniform/200000", bench::makeSites(Distribution::Uniform, 200000, 99)});
    cases.push_back({"clusters/200000", bench::makeSites(Distribution::Clusters, 200000, 98)});

    // Random sizes, random boxes (some inside the hull, some reversed) and
    // minimum distances.
    bench::Random rng(2024);
    for (int i = 0; i < 40; ++i) {
        const size_t n = 2 + rng.next() % 3000;
        Case c{"random/" + std::to_string(i),
               bench::makeSites(bench::ALL_DISTRIBUTIONS[rng.next() % 5], n, 500 + i)};
        // The two ranges overlap from 400 to 600, so lo can exceed hi, say 550 against 450.
        const float lo = float(rng.uniform(-200, 600));
        const float hi = float(rng.uniform(400, 1200));
        c.sites.box = (i % 3 == 0) ? bench::Box{hi, lo, hi, lo} : bench::Box{lo, hi, lo, hi};
        // The distance is drawn for one case in four, so this condition also decides how far the
        // shared stream advances.
        c.minDistance = (i % 4 == 0) ? float(rng.uniform(0, 20)) : 0.0f;
        cases.push_back(c);
    }

    // Degenerate sets.
    cases.push_back({"none", fromPoints({}, unit)});
    cases.push_back({"one", fromPoints({5, 5}, unit)});
    cases.push_back({"negative-count", fromPoints({1, 2, 3, 4}, unit), 0.0f, -3});
    cases.push_back({"two-equal", fromPoints({5, 5, 5, 5}, unit)});
    cases.push_back({"triangle", fromPoints({0, 0, 4, 0, 2, 3}, {-10, 10, -10, 10})});
    cases.push_back({"unit-square", fromPoints({0, 0, 1, 0, 0, 1, 1, 1}, {-2, 2, -2, 2})});
    {
        std::vector<float> dup;
        for (int i = 0; i < 300; ++i) {
            // Seven x values and five y values give 35 positions, so at least 265 of the 300 sites
            // repeat another one.
            const float v = float(rng.next() % 7);
            dup.insert(dup.end(), {v * 10, float(rng.next() % 5) * 10});
        }
        cases.push_back({"duplicates", fromPoints(dup, {-5, 75, -5, 55})});
    }
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<float> line;
        for (int i = 0; i < 200; ++i) {
            const float t = float(rng.uniform(0, 100));
            line.insert(line.end(), {axis ? 50.0f : t, axis ? t : 50.0f});
        }
        cases.push_back({axis ? "shared-x" : "shared-y", fromPoints(line, {0, 100, 0, 100})});
    }
    {
        std::vector<float> diag;
        for (int i = 0; i < 200; ++i) diag.insert(diag.end(), {float(i), float(2 * i)});
        cases.push_back({"diagonal", fromPoints(diag, {0, 200, 0, 400})});
    }
    // NaN, infinities, huge, tiny and signed-zero coordinates mixed into
    // ordinary sets.
    const float specials[] = {nan, -nan, inf, -inf, 3.0e38f, -3.0e38f, 1.0e-40f, -0.0f, 0.0f};
    for (size_t s = 0; s < sizeof specials / sizeof specials[0]; ++s) {
        Case c{"special/" + std::to_string(s), bench::makeSites(Distribution::Uniform, 300, 700 + s)};
        // The step is odd, so the index alternates in parity: y is replaced at 0, 34, 68 and x at
        // 17, 51, 85. In all, 18 of the 300 sites are altered.
        for (size_t i = 0; i < c.sites.size(); i += 17) {
            if (i % 2) c.sites.x[i] = specials[s];
            else c.sites.y[i] = specials[s];
        }
        cases.push_back(c);
    }
    cases.push_back({"nan-box", bench::makeSites(Distribution::Uniform, 100, 800)});
    cases.back().sites.box = {nan, 1000, 0, nan};
    cases.push_back({"nan-min-distance", bench::makeSites(Distribution::Uniform, 100, 801)});
    cases.back().minDistance = nan;
    cases.push_back({"all-nan", fromPoints(std::vector<float>(40, nan), unit)});
    return cases;
}

}  // namespace

int main(int argc, char **argv) {
    bool list = false;
    const char *expectFile = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0) list = true;
        else if (std::strcmp(argv[i], "--expect") == 0 && i + 1 < argc) expectFile = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--list] [--expect FILE]\n", argv[0]);
            return 2;
        }
    }
    Fnv total;
    for (const Case &c : makeCases()) {
        int32_t segments = 0;
        const uint64_t h = runCase(c, segments);
        total.add(&h, sizeof h);
        if (list) std::printf("%016" PRIx64 " %8d  %s\n", h, segments, c.name.c_str());
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, total.value());
    std::printf("%s\n", hex);
    if (expectFile != nullptr) {
        std::ifstream in(expectFile);
        std::string expected;
        in >> expected;
        // A missing or empty file leaves expected empty, which cannot equal sixteen digits, so the
        // check fails. Extraction stops at whitespace, so a newline after the hash does not
        // matter.
        if (expected != hex) {
            std::fprintf(stderr, "bitcheck: output bits changed: %s, expected %s\n", hex,
                         expected.c_str());
            return 1;
        }
    }
    return 0;
}
