// Lloyd relaxation through the exported functions: it lowers the centroidal
// energy, moves exactly the sites that have a cell, and checks its
// arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/families.h"
#include "voronoi_graph.h"

namespace {

struct Box {
    float minX, maxX, minY, maxY;
};

// The sum over the cells of the integral of |x - site|^2: each ring as a
// fan of triangles, each triangle's polar moment about its centroid
// (area / 12 times the sum of its corners' squared distances from the
// centroid) plus its area times the squared distance from the centroid to
// the site.
double energy(const std::vector<float> &x, const std::vector<float> &y, Box box) {
    voronoi_diagram *d = nullptr;
    const int32_t n = int32_t(x.size());
    EXPECT_EQ(voronoi_diagram_create(n, box.minX, box.maxX, box.minY, box.maxY, x.data(),
                                     y.data(), &d),
              0);
    const int32_t v = voronoi_diagram_vertices(d, nullptr, nullptr, 0);
    std::vector<double> vx(static_cast<size_t>(v)), vy(static_cast<size_t>(v));
    voronoi_diagram_vertices(d, vx.data(), vy.data(), v);
    std::vector<int32_t> offsets(size_t(n) + 1);
    const int32_t r = voronoi_diagram_cells(d, offsets.data(), nullptr, 0);
    std::vector<int32_t> ring(static_cast<size_t>(r));
    voronoi_diagram_cells(d, offsets.data(), ring.data(), r);
    voronoi_diagram_free(d);
    double total = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t begin = offsets[size_t(i)], end = offsets[size_t(i) + 1];
        for (int32_t k = begin + 1; k + 1 < end; ++k) {
            const double ax = vx[size_t(ring[size_t(begin)])], ay = vy[size_t(ring[size_t(begin)])];
            const double bx = vx[size_t(ring[size_t(k)])], by = vy[size_t(ring[size_t(k)])];
            const double cx = vx[size_t(ring[size_t(k) + 1])], cy = vy[size_t(ring[size_t(k) + 1])];
            const double area = 0.5 * ((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
            const double gx = (ax + bx + cx) / 3, gy = (ay + by + cy) / 3;
            const double spread = (ax - gx) * (ax - gx) + (ay - gy) * (ay - gy) +
                                  (bx - gx) * (bx - gx) + (by - gy) * (by - gy) +
                                  (cx - gx) * (cx - gx) + (cy - gy) * (cy - gy);
            const double sx = gx - x[size_t(i)], sy = gy - y[size_t(i)];
            total += area / 12 * spread + area * (sx * sx + sy * sy);
        }
    }
    return total;
}

TEST(GraphRelax, EachStepLowersTheCentroidalEnergy) {
    const bench::Family families[] = {bench::Family::Uniform, bench::Family::Clusters,
                                      bench::Family::JitteredGrid, bench::Family::Circle};
    for (const bench::Family f : families) {
        const uint64_t seed = 5;
        bench::SiteSet s = bench::makeFamily(f, 400, seed);
        SCOPED_TRACE(::testing::Message() << bench::familyName(f) << ", seed " << seed);
        const Box box{s.box.x1, s.box.x2, s.box.y1, s.box.y2};
        double before = energy(s.x, s.y, box);
        for (int step = 0; step < 4; ++step) {
            ASSERT_EQ(voronoi_relax(int32_t(s.size()), box.minX, box.maxX, box.minY, box.maxY,
                                    s.x.data(), s.y.data(), 1, s.x.data(), s.y.data()),
                      0);
            const double after = energy(s.x, s.y, box);
            // Float rounding of the new sites may cost a hair once converged.
            EXPECT_LE(after, before * (1 + 1e-9)) << "step " << step;
            before = after;
        }
    }
}

TEST(GraphRelax, MovesOnlySitesWithACellAndChecksItsArguments) {
    const float nan = NAN;
    // Site 3 repeats site 0, site 4 has a NaN, site 5 is far outside the box.
    const std::vector<float> x{1, 3, 2, 1, nan, 500}, y{1, 1, 3, 1, 2, 500};
    const int32_t n = int32_t(x.size());
    std::vector<float> rx(x.size(), -7), ry(y.size(), -7);
    // One step: the copy stays where its first copy was (it has no cell
    // until the first copy has moved away).
    ASSERT_EQ(voronoi_relax(n, 0, 4, 0, 4, x.data(), y.data(), 1, rx.data(), ry.data()), 0);
    for (const size_t moved : {0u, 1u, 2u}) {
        EXPECT_TRUE(rx[moved] != x[moved] || ry[moved] != y[moved]) << moved;
        EXPECT_TRUE(rx[moved] >= 0 && rx[moved] <= 4 && ry[moved] >= 0 && ry[moved] <= 4);
    }
    EXPECT_EQ(rx[3], 1);  // a later copy has no cell: it stays
    EXPECT_EQ(ry[3], 1);
    EXPECT_TRUE(std::isnan(rx[4]));
    EXPECT_EQ(rx[5], 500);  // its cell misses the box
    EXPECT_EQ(ry[5], 500);

    std::vector<float> same = x, sameY = y;
    ASSERT_EQ(voronoi_relax(n, 0, 4, 0, 4, x.data(), y.data(), 0, same.data(), sameY.data()), 0);
    EXPECT_EQ(std::memcmp(same.data(), x.data(), x.size() * sizeof(float)), 0);

    std::vector<float> untouched(x.size(), -7);
    EXPECT_EQ(voronoi_relax(n, 0, 4, 0, 4, x.data(), y.data(), -1, untouched.data(),
                            untouched.data()),
              VORONOI_GRAPH_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(voronoi_relax(n, 0, 4, 0, 4, x.data(), y.data(), 1, nullptr, untouched.data()),
              VORONOI_GRAPH_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(voronoi_relax(-1, 0, 4, 0, 4, x.data(), y.data(), 1, untouched.data(),
                            untouched.data()),
              VORONOI_GRAPH_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(voronoi_relax(0, 0, 4, 0, 4, nullptr, nullptr, 1, nullptr, nullptr), 0);
    for (const float v : untouched) EXPECT_EQ(v, -7);
}

}  // namespace
