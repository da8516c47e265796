/*
 * Recomputes the hull from the sites alone, then measures the given triangles against it, and
 * stops at the first structural fault with a text that names it. The order of the stages matters:
 * the hull is matched first, and the site indices are range-checked before a coordinate is read
 * through them. Only then are the boundary walked and the areas summed. The empty-circle stage
 * comes last and merely counts, so a "" result can still come with a nonzero emptyCircleFaults.
 */
#include "support/triangulation_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

namespace vor_test {

namespace {

using Real = long double;

// Twice the signed area of o, a, b: positive for a left turn, zero on a line. (0,0), (4,0), (0,3)
// gives 4 * 3 - 0 * 0 = 12. Coordinates are widened before subtracting, so the differences are not
// rounded to float.
Real cross(const std::vector<float> &x, const std::vector<float> &y, int32_t o, int32_t a,
           int32_t b) {
    return (Real(x[a]) - x[o]) * (Real(y[b]) - y[o]) - (Real(y[a]) - y[o]) * (Real(x[b]) - x[o]);
}

// The reference hull: Andrew's chain in long double over the distinct
// finite sites sorted by y, then x (first copies).
std::vector<int32_t> referenceHull(const std::vector<float> &x, const std::vector<float> &y,
                                   const std::vector<int32_t> &first) {
    std::vector<int32_t> order;
    for (int32_t i = 0; i < int32_t(x.size()); ++i)
        if (first[i] == i) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return y[a] < y[b] || (y[a] == y[b] && x[a] < x[b]);
    });
    std::vector<int32_t> h;
    // The passes below would pop a lone site and return an empty hull.
    if (order.size() < 2) return order;
    // The first pass climbs the right side from the lowest site, the second comes down the left
    // over the reversed order.
    for (int pass = 0; pass < 2; ++pass) {
        const size_t base = h.size();
        for (int32_t p : order) {
            // <= 0 also drops sites in the middle of a straight side, and base keeps the second
            // pass from eating into the first one's chain.
            while (h.size() >= base + 2 && cross(x, y, h[h.size() - 2], h.back(), p) <= 0)
                h.pop_back();
            h.push_back(p);
        }
        // A pass ends on the site where the next one starts. With all sites on one line this
        // leaves just the two extremes.
        h.pop_back();
        std::reverse(order.begin(), order.end());
    }
    return h;
}

}  // namespace

std::string validateTriangulation(const std::vector<float> &x, const std::vector<float> &y,
                                  const std::vector<int32_t> &triangles,
                                  const std::vector<int32_t> &hull, int64_t &emptyCircleFaults) {
    std::ostringstream fault;
    const int32_t n = int32_t(x.size());
    emptyCircleFaults = 0;
    // First copies of the finite sites.
    std::vector<int32_t> first(size_t(n), -1);
    std::map<std::pair<float, float>, int32_t> seen;
    for (int32_t i = 0; i < n; ++i) {
        // Non-finite sites keep -1, so first[i] == i is false for them in every later test.
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
        const auto key = std::make_pair(x[i] == 0 ? 0.0f : x[i], y[i] == 0 ? 0.0f : y[i]);
        // emplace leaves an existing entry alone and returns it, so each repeat gets the lowest
        // index with its coordinates.
        first[i] = seen.emplace(key, i).first->second;
    }
    const std::vector<int32_t> expectedHull = referenceHull(x, y, first);
    if (hull != expectedHull) {
        fault << "hull of " << hull.size() << " sites, expected " << expectedHull.size();
        return fault.str();
    }
    if (triangles.size() % 3 != 0) return "triangle array not a multiple of 3";
    const size_t count = triangles.size() / 3;
    std::map<std::pair<int32_t, int32_t>, int32_t> directed;
    Real area = 0;
    for (size_t t = 0; t < count; ++t) {
        const int32_t *c = &triangles[3 * t];
        for (int k = 0; k < 3; ++k) {
            if (c[k] < 0 || c[k] >= n || first[c[k]] != c[k]) {
                fault << "triangle " << t << " names site " << c[k];
                return fault.str();
            }
        }
        const Real turn = cross(x, y, c[0], c[1], c[2]);
        if (!(turn > 0)) {
            fault << "triangle " << t << " is not counter-clockwise";
            return fault.str();
        }
        area += turn / 2;
        // Two counter-clockwise triangles that use an edge in the same direction lie on the same
        // side of it and so overlap.
        for (int k = 0; k < 3; ++k)
            if (!directed.emplace(std::make_pair(c[k], c[(k + 1) % 3]), int32_t(t)).second) {
                fault << "edge " << c[k] << "-" << c[(k + 1) % 3] << " twice the same way";
                return fault.str();
            }
    }
    // Boundary edges (without a reverse) must form one counter-clockwise
    // cycle through the hull's corners.
    std::map<int32_t, int32_t> next;
    for (const auto &e : directed)
        if (directed.count({e.first.second, e.first.first}) == 0)
            if (!next.emplace(e.first.first, e.first.second).second)
                return "two boundary edges leave one site";
    if (count > 0) {
        int32_t at = expectedHull[0];
        size_t steps = 0;
        size_t corner = 0;
        // Follows the boundary from the lowest site. Sites lying on a straight hull side may come
        // between corners, so corner advances only on a match. The step limit ends a walk that
        // never returns to its start.
        do {
            if (corner < expectedHull.size() && at == expectedHull[corner]) ++corner;
            const auto it = next.find(at);
            if (it == next.end()) return "the boundary is not one cycle";
            at = it->second;
        } while (at != expectedHull[0] && ++steps <= next.size());
        // The closing move is not counted: a four-edge boundary ends with steps at 3. A smaller
        // sum means that some boundary edges belong to another cycle.
        if (steps + 1 != next.size() || corner != expectedHull.size())
            return "the boundary is not the hull";
        Real hullArea = 0;
        for (size_t k = 1; k + 1 < expectedHull.size(); ++k)
            hullArea += cross(x, y, expectedHull[0], expectedHull[k], expectedHull[k + 1]) / 2;
        if (std::fabs(area - hullArea) > 1e-9L * hullArea) {
            fault << "triangle areas sum to " << double(area) << ", the hull's is "
                  << double(hullArea);
            return fault.str();
        }
        // A skipped interior site would leave both the boundary and the area right, so it needs
        // its own test.
        std::vector<bool> used(size_t(n), false);
        for (const int32_t c : triangles) used[size_t(c)] = true;
        for (int32_t i = 0; i < n; ++i)
            if (first[i] == i && !used[size_t(i)]) return "a site is in no triangle";
    } else if (expectedHull.size() > 2) {
        return "no triangles for a hull with area";
    }
    // Empty circles: the lifted determinant of each triangle and site, in
    // coordinates relative to the site, against the sum of its terms'
    // magnitudes. Float input on a circle (or nearly) is off it by float
    // rounding, which moves the determinant by about 2^-24 of that sum;
    // only a site inside by more than 2^-20 of it counts.
    for (size_t t = 0; t < count; ++t) {
        const int32_t *c = &triangles[3 * t];
        for (int32_t i = 0; i < n; ++i) {
            if (first[i] != i || i == c[0] || i == c[1] || i == c[2]) continue;
            Real dx[3], dy[3], lift[3];
            for (int k = 0; k < 3; ++k) {
                dx[k] = Real(x[c[k]]) - x[i];
                dy[k] = Real(y[c[k]]) - y[i];
                lift[k] = dx[k] * dx[k] + dy[k] * dy[k];
            }
            // Positive det means inside. For (0,0), (2,0), (0,2) and site (1,1), each lift is 2
            // and the minors are 0, 2, 2, so det is 8 against a magnitude of 12.
            Real det = 0, magnitude = 0;
            for (int k = 0; k < 3; ++k) {
                const int a = (k + 1) % 3, b = (k + 2) % 3;
                const Real minor = dx[a] * dy[b] - dy[a] * dx[b];
                const Real minorSize = std::fabs(dx[a] * dy[b]) + std::fabs(dy[a] * dx[b]);
                det += lift[k] * minor;
                magnitude += lift[k] * minorSize;
            }
            // Counts pairs of triangle and site, so one site can count several times.
            if (det > 0x1p-20L * magnitude) ++emptyCircleFaults;
        }
    }
    return "";
}

}  // namespace vor_test
