/*
 * Runs the library on a set of sites and removes repeated edges from what it returns. runDiagram
 * gathers the library's four parallel output arrays into Segment records. The dedupe works on
 * indices: dedupeIndices decides which segments stay, and dedupeSegments copies just those, so the
 * two cannot disagree.
 */
#include "run_diagram.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <tuple>

#include "voronoi.h"

namespace vcli {

std::vector<Segment> runDiagram(const Sites &sites, Box box, float minDistance) {
    const std::int64_t n = static_cast<std::int64_t>(sites.x.size());
    // Checked before the bound is computed and before n is narrowed to 32 bits, since both rely on
    // this limit.
    if (n > MAX_SITES) throw std::length_error("too many sites");
    // The library takes no capacity: room for its bound.
    const auto room = static_cast<std::size_t>(VORONOI_MAX_SEGMENTS(n));
    std::vector<float> x1(room), y1(room), x2(room), y2(room);
    const std::int32_t k =
        voronoi(static_cast<std::int32_t>(n), box.x1, box.x2, box.y1, box.y2, minDistance,
                sites.x.data(), sites.y.data(), x1.data(), y1.data(), x2.data(), y2.data());
    std::vector<Segment> segments;
    // A negative k counts as 0 here and the loop then does not run, so the result is empty; cast
    // directly, it would ask for an enormous reserve.
    segments.reserve(static_cast<std::size_t>(std::max(0, k)));
    for (std::int32_t i = 0; i < k; ++i) segments.push_back({x1[i], y1[i], x2[i], y2[i]});
    return segments;
}

namespace {

// Bits of a coordinate, with -0 folded into +0 so equal points compare equal.
std::uint32_t keyBits(float v) {
    // The test is also true for -0, and the assignment then clears its sign bit.
    if (v == 0) v = 0;
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

std::uint64_t pointKey(float x, float y) {
    // x fills the high half and y the low half. The keys sort by bit pattern, not by numeric
    // value, which is enough to bring equal points together.
    return (std::uint64_t{keyBits(x)} << 32) | keyBits(y);
}

}  // namespace

std::vector<std::size_t> dedupeIndices(const std::vector<Segment> &segments) {
    // Sorting the ends' keys finds the repeats; a hash set of millions of
    // segments costs several times more.
    struct Keyed {
        std::uint64_t a, b;  // the two end points, smaller first
        std::size_t index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(segments.size());
    for (std::size_t j = 0; j < segments.size(); ++j) {
        const Segment &s = segments[j];
        // Never keyed, so its keep flag stays false and it is dropped.
        if (s.x1 == s.x2 && s.y1 == s.y2) continue;
        const std::uint64_t p = pointKey(s.x1, s.y1), q = pointKey(s.x2, s.y2);
        // Ordering the two ends gives A to B and B to A the same key.
        keyed.push_back({std::min(p, q), std::max(p, q), j});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &l, const Keyed &r) {
        // The index breaks ties, so the earliest of equal segments leads its run and is the one
        // kept. With segments A-B, C-C, B-A, the sorted entries have indices 0 and 2, and only 0
        // survives.
        return std::tie(l.a, l.b, l.index) < std::tie(r.a, r.b, r.index);
    });
    std::vector<bool> keep(segments.size(), false);
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        const bool first = i == 0 || keyed[i].a != keyed[i - 1].a || keyed[i].b != keyed[i - 1].b;
        if (first) keep[keyed[i].index] = true;
    }
    std::vector<std::size_t> kept;
    kept.reserve(keyed.size());
    // Walking the flags in input order restores the library's order without a second sort.
    for (std::size_t j = 0; j < segments.size(); ++j)
        if (keep[j]) kept.push_back(j);
    return kept;
}

std::vector<Segment> dedupeSegments(const std::vector<Segment> &segments) {
    std::vector<Segment> kept;
    for (std::size_t j : dedupeIndices(segments)) kept.push_back(segments[j]);
    return kept;
}

}  // namespace vcli
