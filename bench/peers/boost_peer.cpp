// Boost.Polygon: construct_voronoi on the sites scaled to an int32 grid,
// then every edge clipped to the box.
#include <boost/polygon/voronoi.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "peers.h"

namespace peers {

int32_t runBoost(const bench::SiteSet &s, Outputs &out) {
    using IntPoint = boost::polygon::point_data<int32_t>;
    SegmentSink sink(out, s.box);
    if (s.size() == 0) return 0;

    // A power-of-two scale keeps integer and most float coordinates exact;
    // the grid spans at most 2^30 so that Boost's predicates stay in range.
    float lo = s.x[0], hiX = s.x[0], loY = s.y[0], hiY = s.y[0];
    for (size_t i = 0; i < s.size(); ++i) {
        lo = std::min(lo, s.x[i]);
        hiX = std::max(hiX, s.x[i]);
        loY = std::min(loY, s.y[i]);
        hiY = std::max(hiY, s.y[i]);
    }
    const double range = std::max({double(hiX) - lo, double(hiY) - loY, 1e-30});
    const double scale = std::ldexp(1.0, int(std::floor(std::log2(double(1 << 30) / range))));
    const double ox = lo, oy = loY;

    std::vector<IntPoint> points;
    points.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        points.emplace_back(int32_t(std::lround((s.x[i] - ox) * scale)),
                            int32_t(std::lround((s.y[i] - oy) * scale)));
    boost::polygon::voronoi_diagram<double> vd;
    boost::polygon::construct_voronoi(points.begin(), points.end(), &vd);

    const double inv = 1.0 / scale;
    auto site = [&](const boost::polygon::voronoi_edge<double> &e, double &x, double &y) {
        const IntPoint &p = points[e.cell()->source_index()];
        x = p.x();
        y = p.y();
    };
    for (const auto &e : vd.edges()) {
        // Twins are stored next to each other: take each pair once.
        if (&e > e.twin()) continue;
        const auto *v0 = e.vertex0();
        const auto *v1 = e.vertex1();
        if (v0 != nullptr && v1 != nullptr) {
            sink.segment(v0->x() * inv + ox, v0->y() * inv + oy, v1->x() * inv + ox,
                         v1->y() * inv + oy);
            continue;
        }
        // The edge runs counter-clockwise around its cell, so its direction
        // is the vector from its site to the twin's site turned left.
        double ax, ay, bx, by;
        site(e, ax, ay);
        site(*e.twin(), bx, by);
        const double dx = -(by - ay), dy = bx - ax;
        if (v0 != nullptr) {
            sink.ray(v0->x() * inv + ox, v0->y() * inv + oy, dx, dy);
        } else if (v1 != nullptr) {
            sink.ray(v1->x() * inv + ox, v1->y() * inv + oy, -dx, -dy);
        } else {
            sink.line((ax + bx) * 0.5 * inv + ox, (ay + by) * 0.5 * inv + oy, dx, dy);
        }
    }
    return sink.written();
}

}  // namespace peers
