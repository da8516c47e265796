/*
 * Tries each triple of distinct finite sites, keeps the circles with no other site inside, and
 * cuts the sites on each into a fan of triangles. The sign tests are exact, so a site on a circle
 * is told apart from one just off it. bruteForceTopology fills the fixture in order: first copies,
 * triangles, then the pairs derived from them. view lends the finished arrays out as pointers.
 */
#include "support/brute_delaunay.h"

#include <algorithm>
#include <cmath>

#include "exact_predicates.h"

namespace vor_test {

// The result points into this fixture's vectors, so the fixture must outlive it and the vectors
// must not be resized meanwhile.
vor::DelaunayTopology TopologyFixture::view() const {
    return {int32_t(x.size()),
            x.data(),
            y.data(),
            firstCopy.data(),
            triangles.data(),
            int32_t(triangles.size() / 3),
            pairs.data(),
            int32_t(pairs.size() / 2)};
}

TopologyFixture bruteForceTopology(const std::vector<float> &x, const std::vector<float> &y) {
    TopologyFixture f{x, y, {}, {}, {}};
    const size_t n = x.size();
    std::vector<int32_t> sites;
    for (size_t i = 0; i < n; ++i) {
        int32_t first = std::isfinite(x[i]) && std::isfinite(y[i]) ? int32_t(i) : -1;
        // Copies share the index of the earliest one: if sites 2, 5 and 7 are equal, all three
        // store 2 and only 2 enters sites.
        for (size_t j = 0; j < i && first >= 0; ++j)
            if (x[j] == x[i] && y[j] == y[i]) first = f.firstCopy[j];
        f.firstCopy.push_back(first);
        if (first == int32_t(i)) sites.push_back(first);
    }
    auto turn = [&](int32_t a, int32_t b, int32_t c) {
        return vor::orientFloats(x[a], y[a], x[b], y[b], x[c], y[c]);
    };
    const size_t m = sites.size();
    bool flip = false;
    for (size_t i = 0; i < m; ++i)
        for (size_t j = i + 1; j < m; ++j)
            for (size_t k = j + 1; k < m; ++k) {
                int32_t a = sites[i], b = sites[j], c = sites[k];
                const int o = turn(a, b, c);
                if (o == 0) continue;
                // The in-circle sign depends on the turn of the triple, so b and c trade places to
                // make in > 0 mean inside.
                if (o < 0) std::swap(b, c);
                std::vector<int32_t> circle = {a, b, c};
                bool empty = true;
                for (size_t l = 0; l < m && empty; ++l) {
                    const int32_t d = sites[l];
                    if (d == a || d == b || d == c) continue;
                    const int in =
                        vor::incircleFloats(x[a], y[a], x[b], y[b], x[c], y[c], x[d], y[d]);
                    if (in > 0) empty = false;
                    if (in == 0) circle.push_back(d);
                }
                // Each circle once: from its three smallest sites.
                if (!empty) continue;
                std::vector<int32_t> sorted = circle;
                std::sort(sorted.begin(), sorted.end());
                // If sites 0, 1, 2 and 3 share a circle, four triples find it, but only (0, 1, 2)
                // matches the sorted front.
                if (sorted[0] != sites[i] || sorted[1] != sites[j] || sorted[2] != sites[k])
                    continue;
                // Fan from the lowest site, in angular order around it.
                auto lower = [&](int32_t u, int32_t v) {
                    return y[u] < y[v] || (y[u] == y[v] && x[u] < x[v]);
                };
                const int32_t pivot = *std::min_element(circle.begin(), circle.end(), lower);
                std::vector<int32_t> rest;
                for (int32_t s : circle)
                    if (s != pivot) rest.push_back(s);
                // No site lies below the pivot or level with it on its left, so the rest span less
                // than half a turn and the sign of turn is a valid sort order.
                std::sort(rest.begin(), rest.end(),
                          [&](int32_t u, int32_t v) { return turn(pivot, u, v) > 0; });
                for (size_t r = 0; r + 1 < rest.size(); ++r) {
                    int32_t t[3] = {pivot, rest[r], rest[r + 1]};
                    if (flip) std::swap(t[1], t[2]);
                    flip = !flip;
                    f.triangles.insert(f.triangles.end(), t, t + 3);
                }
            }
    if (f.triangles.empty()) {
        std::vector<int32_t> line = sites;
        std::sort(line.begin(), line.end(), [&](int32_t a, int32_t b) {
            return x[a] < x[b] || (x[a] == x[b] && y[a] < y[b]);
        });
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            f.pairs.push_back(line[i]);
            f.pairs.push_back(line[i + 1]);
        }
    } else {
        // An edge shared by two triangles is pushed once for each of them.
        for (size_t t = 0; t < f.triangles.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                f.pairs.push_back(f.triangles[t + e]);
                f.pairs.push_back(f.triangles[t + (e + 1) % 3]);
            }
    }
    return f;
}

}  // namespace vor_test
