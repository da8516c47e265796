#include "run_diagram.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <unordered_set>

#include "voronoi.h"

namespace vcli {

std::vector<Segment> runDiagram(const Sites &sites, Box box, float minDistance) {
    const std::int64_t n = static_cast<std::int64_t>(sites.x.size());
    if (n > MAX_SITES) throw std::length_error("too many sites");
    // The library takes no capacity: room for its bound of 4n - 5.
    const std::size_t room = static_cast<std::size_t>(std::max<std::int64_t>(0, 4 * n - 5));
    std::vector<float> x1(room), y1(room), x2(room), y2(room);
    const std::int32_t k =
        voronoi(static_cast<std::int32_t>(n), box.x1, box.x2, box.y1, box.y2, minDistance,
                sites.x.data(), sites.y.data(), x1.data(), y1.data(), x2.data(), y2.data());
    std::vector<Segment> segments;
    segments.reserve(static_cast<std::size_t>(std::max(0, k)));
    for (std::int32_t i = 0; i < k; ++i) segments.push_back({x1[i], y1[i], x2[i], y2[i]});
    return segments;
}

namespace {

// Bits of a coordinate, with -0 folded into +0 so equal points compare equal.
std::uint32_t keyBits(float v) {
    if (v == 0) v = 0;
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

struct EdgeKey {
    std::uint64_t a, b;  // the two end points, smaller first
    bool operator==(const EdgeKey &o) const { return a == o.a && b == o.b; }
};

struct EdgeKeyHash {
    std::size_t operator()(const EdgeKey &k) const {
        return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
    }
};

std::uint64_t pointKey(float x, float y) {
    return (std::uint64_t{keyBits(x)} << 32) | keyBits(y);
}

}  // namespace

std::vector<std::size_t> dedupeIndices(const std::vector<Segment> &segments) {
    std::vector<std::size_t> kept;
    std::unordered_set<EdgeKey, EdgeKeyHash> seen;
    for (std::size_t j = 0; j < segments.size(); ++j) {
        const Segment &s = segments[j];
        if (s.x1 == s.x2 && s.y1 == s.y2) continue;
        const std::uint64_t p = pointKey(s.x1, s.y1), q = pointKey(s.x2, s.y2);
        if (seen.insert(EdgeKey{std::min(p, q), std::max(p, q)}).second) kept.push_back(j);
    }
    return kept;
}

std::vector<Segment> dedupeSegments(const std::vector<Segment> &segments) {
    std::vector<Segment> kept;
    for (std::size_t j : dedupeIndices(segments)) kept.push_back(segments[j]);
    return kept;
}

}  // namespace vcli
