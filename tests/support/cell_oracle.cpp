/*
 * Works out cells independently of the graph library and compares them with what voronoi_cells
 * returns. bruteForceCell starts from the box and clips it by one half-plane per other site;
 * runCells calls the library and unpacks its flat arrays into polygons. The two expect functions
 * join these: one matches cells vertex by vertex, the other checks that areas add up to the box.
 * Polygons are counter-clockwise throughout, which the area sign and the point test rely on.
 */
#include "support/cell_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "voronoi_graph.h"

namespace vor_test {

namespace {

// Keeps the part of p where a*x + b*y <= c.
Polygon clip(const Polygon &p, double a, double b, double c) {
    // Walks the edges u to v, adding the crossing point where an edge changes side and then v if
    // it is kept. A corner exactly on the line counts as kept and may come out twice, so callers
    // must accept edges of zero length.
    Polygon out;
    for (size_t k = 0; k < p.size(); ++k) {
        const Vertex &u = p[(k + p.size() - 1) % p.size()];
        const Vertex &v = p[k];
        const double du = a * u.x + b * u.y - c;
        const double dv = a * v.x + b * v.y - c;
        if ((du <= 0) != (dv <= 0)) {
            // The two signs differ here, so du - dv is not zero. Clipping the edge from x = 0 to x
            // = 20 by x <= 5 gives du = -5, dv = 15, t = 0.25 and a crossing at x = 5.
            const double t = du / (du - dv);
            out.push_back({u.x + t * (v.x - u.x), u.y + t * (v.y - u.y)});
        }
        if (dv <= 0) out.push_back(v);
    }
    return out;
}

}  // namespace

Polygon bruteForceCell(const GraphCase &c, size_t i) {
    const double sx = c.xs[i], sy = c.ys[i];
    if (!std::isfinite(sx) || !std::isfinite(sy)) return {};
    for (size_t j = 0; j < i; ++j)
        if (c.xs[j] == c.xs[i] && c.ys[j] == c.ys[i]) return {};
    // The box ends may come in either order. A box without width or height, or with a NaN end,
    // fails the test below and gives an empty cell.
    const double minX = std::min(c.box[0], c.box[1]), maxX = std::max(c.box[0], c.box[1]);
    const double minY = std::min(c.box[2], c.box[3]), maxY = std::max(c.box[2], c.box[3]);
    if (!(minX < maxX && minY < maxY)) return {};
    Polygon p = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
    for (size_t j = 0; j < c.xs.size() && !p.empty(); ++j) {
        const double tx = c.xs[j], ty = c.ys[j];
        if (!std::isfinite(tx) || !std::isfinite(ty) || (tx == sx && ty == sy)) continue;
        // |p - s|^2 <= |p - t|^2
        p = clip(p, 2 * (tx - sx), 2 * (ty - sy), tx * tx + ty * ty - sx * sx - sy * sy);
    }
    // A cell that only touches the box along a side or at a corner has no area and counts as
    // empty.
    if (p.size() < 3 || !(signedArea(p) > 0)) return {};
    return p;
}

// Sums the cross products of neighbouring corners: positive for counter-clockwise order, negative
// for clockwise, 0 for an empty polygon. The unit square sums to 2 and gives 1.
double signedArea(const Polygon &p) {
    double sum = 0;
    for (size_t k = 0; k < p.size(); ++k) {
        const Vertex &u = p[k], &v = p[(k + 1) % p.size()];
        sum += u.x * v.y - v.x * u.y;
    }
    return sum / 2;
}

bool containsPoint(const Polygon &p, double x, double y, double tolerance) {
    for (size_t k = 0; k < p.size(); ++k) {
        const Vertex &u = p[k], &v = p[(k + 1) % p.size()];
        const double ex = v.x - u.x, ey = v.y - u.y;
        const double length = std::hypot(ex, ey);
        // A repeated corner has no direction, and dividing by its zero length would give NaN.
        if (length == 0) continue;
        // Distance to the left of the edge; negative is outside.
        if ((ex * (y - u.y) - ey * (x - u.x)) / length < -tolerance) return false;
    }
    return !p.empty();
}

std::string comparePolygons(const Polygon &got, const Polygon &want, double tolerance,
                            double areaTolerance) {
    std::ostringstream why;
    if (got.empty() != want.empty()) {
        why << "got " << got.size() << " vertices, expected " << want.size();
        return why.str();
    }
    const double a = signedArea(got), b = signedArea(want);
    if (std::fabs(a - b) > areaTolerance) {
        why << "area " << a << ", expected " << b;
        return why.str();
    }
    auto near = [tolerance](const Vertex &v, const Polygon &p) {
        for (const Vertex &w : p)
            if (std::hypot(v.x - w.x, v.y - w.y) <= tolerance) return true;
        return false;
    };
    // Vertices are matched in both directions: this loop finds extra ones in got, the next finds
    // those it lacks. Starting corner and order do not matter, and near-coincident corners may
    // differ in number.
    for (const Vertex &v : got)
        if (!near(v, want)) {
            why << "vertex (" << v.x << ", " << v.y << ") is not one of the expected";
            return why.str();
        }
    for (const Vertex &w : want)
        if (!near(w, got)) {
            why << "expected vertex (" << w.x << ", " << w.y << ") is missing";
            return why.str();
        }
    return "";
}

std::vector<Polygon> runCells(const GraphCase &c) {
    const auto n = int32_t(c.xs.size());
    const auto capacity = int32_t(VORONOI_GRAPH_MAX_CELL_VERTICES(n));
    std::vector<int32_t> offsets(size_t(n) + 1, -7);
    // The extra last element keeps its fill value unless the library writes past the capacity it
    // was given.
    std::vector<double> xs(size_t(capacity) + 1, 0.5), ys(xs);
    const int32_t total = voronoi_cells(n, c.box[0], c.box[1], c.box[2], c.box[3], c.minDistance,
                                        c.xs.data(), c.ys.data(), offsets.data(), xs.data(),
                                        ys.data(), capacity);
    // The checks are EXPECT, not ASSERT, because ASSERT returns without a value and cannot be used
    // in this function. A negative total therefore needs its own early return, with n empty cells.
    EXPECT_GE(total, 0);
    std::vector<Polygon> cells(static_cast<size_t>(n));
    if (total < 0) return cells;
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(offsets[size_t(n)], total);
    EXPECT_EQ(xs[size_t(capacity)], 0.5) << "written past the capacity";
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_LE(offsets[size_t(i)], offsets[size_t(i) + 1]);
        for (int32_t v = offsets[size_t(i)]; v < offsets[size_t(i) + 1]; ++v)
            cells[size_t(i)].push_back({xs[size_t(v)], ys[size_t(v)]});
    }
    return cells;
}

double boxArea(const GraphCase &c) {
    // One operand is widened first, so the subtraction is done in double and does not round to
    // float.
    return std::fabs(double(c.box[1]) - c.box[0]) * std::fabs(double(c.box[3]) - c.box[2]);
}

double boxScale(const GraphCase &c) {
    return std::max(std::fabs(double(c.box[1]) - c.box[0]), std::fabs(double(c.box[3]) - c.box[2]));
}

// Every cell equals its brute-force cell; each non-empty cell is
// counter-clockwise and convex.
void expectBruteForceCells(const GraphCase &c, const std::string &label) {
    const std::vector<Polygon> cells = runCells(c);
    const double scale = boxScale(c);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Polygon want = bruteForceCell(c, i);
        // Lengths scale with the box and areas with its square: a box 1000 wide allows 1e-6
        // between vertices and 1e-3 in area.
        EXPECT_EQ(comparePolygons(cells[i], want, 1e-9 * scale, 1e-9 * scale * scale), "")
            << label << ", cell " << i << " of site (" << c.xs[i] << ", " << c.ys[i] << ")";
        const Polygon &p = cells[i];
        for (size_t k = 0; k < p.size(); ++k) {
            const Vertex &a = p[k], &b = p[(k + 1) % p.size()], &d = p[(k + 2) % p.size()];
            // The cross product of two successive edges, negative at a right turn. It is an area,
            // hence the squared scale in its tolerance.
            const double turn = (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x);
            EXPECT_GE(turn, -1e-9 * scale * scale) << label << ", cell " << i << " vertex " << k;
        }
    }
}

// The cells of distinct finite sites tile the box, and each site inside
// the box lies in its own cell.
void expectTiling(const GraphCase &c, const std::string &label) {
    const std::vector<Polygon> cells = runCells(c);
    double sum = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Later copies and non-finite sites are summed too, so a non-empty cell for one of them
        // would push the total above the box area.
        sum += signedArea(cells[i]);
        const double x = c.xs[i], y = c.ys[i];
        const bool inBox = x > std::min(c.box[0], c.box[1]) && x < std::max(c.box[0], c.box[1]) &&
                           y > std::min(c.box[2], c.box[3]) && y < std::max(c.box[2], c.box[3]);
        // The brute-force cell is empty for a later copy of a site, which would otherwise be asked
        // to lie in a cell it does not have.
        if (inBox && !bruteForceCell(c, i).empty()) {
            EXPECT_TRUE(containsPoint(cells[i], x, y, 1e-9 * boxScale(c)))
                << label << ", site " << i;
        }
    }
    EXPECT_NEAR(sum, boxArea(c), 1e-9 * boxArea(c)) << label;
}

std::vector<std::vector<int32_t>> runNeighbours(const GraphCase &c) {
    const auto n = int32_t(c.xs.size());
    const auto capacity = int32_t(VORONOI_GRAPH_MAX_NEIGHBOURS(n));
    std::vector<int32_t> offsets(size_t(n) + 1), list(size_t(capacity) + 1, -9);
    const int32_t total = voronoi_neighbours(n, c.minDistance, c.xs.data(), c.ys.data(),
                                             offsets.data(), list.data(), capacity);
    EXPECT_GE(total, 0);
    EXPECT_EQ(list[size_t(capacity)], -9);
    std::vector<std::vector<int32_t>> rows(static_cast<size_t>(n));
    // Row i runs from offsets[i] up to offsets[i + 1]. After a negative total the offsets are not
    // read and the rows stay empty.
    for (int32_t i = 0; total >= 0 && i < n; ++i)
        rows[size_t(i)].assign(list.begin() + offsets[size_t(i)], list.begin() + offsets[size_t(i) + 1]);
    return rows;
}

}  // namespace vor_test
