// voronoi itself and the sort floor.
#include <algorithm>
#include <vector>

#include "peers.h"
#include "voronoi.h"

namespace peers {

// voronoi takes both x bounds before both y bounds and no capacity, so out must already have room
// for every segment it writes.
int32_t runVoronoi(const bench::SiteSet &s, Outputs &out) {
    return voronoi(int32_t(s.size()), s.box.x1, s.box.x2, s.box.y1, s.box.y2, 0.0f, s.x.data(),
                   s.y.data(), out.x1.data(), out.y1.data(), out.x2.data(), out.y2.data());
}

int32_t runSortFloor(const bench::SiteSet &s, Outputs &out) {
    struct Point {
        float x, y;
    };
    // Copying the separate x and y arrays into pairs counts as part of the sort's measured work.
    std::vector<Point> points(s.size());
    for (size_t i = 0; i < s.size(); ++i) points[i] = {s.x[i], s.y[i]};
    std::sort(points.begin(), points.end(), [](const Point &a, const Point &b) {
        return a.y < b.y || (a.y == b.y && a.x < b.x);
    });
    // Keep the result observable.
    out.x1[0] = points.empty() ? 0.0f : points[points.size() / 2].x;
    // No segments are reported, so the value stored in x1[0] never enters a length sum.
    return 0;
}

}  // namespace peers
