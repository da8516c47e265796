// Clipping of Voronoi edges (segments, rays, lines) to the box, written to
// the four float arrays that voronoi also fills: the peers do the same work
// a caller of voronoi gets done.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "../../tests/support/inputs.h"

namespace peers {

struct Outputs {
    explicit Outputs(size_t capacity)
        : x1(capacity, 0.0f), y1(capacity, 0.0f), x2(capacity, 0.0f), y2(capacity, 0.0f) {}
    std::vector<float> x1, y1, x2, y2;
};

class SegmentSink {
public:
    SegmentSink(Outputs &out, const bench::Box &box)
        : out(out),
          xMin(std::fmin(box.x1, box.x2)),
          xMax(std::fmax(box.x1, box.x2)),
          yMin(std::fmin(box.y1, box.y2)),
          yMax(std::fmax(box.y1, box.y2)) {}

    // The part of p + t*d, t in [t0, t1], inside the box (Liang-Barsky).
    void clip(double px, double py, double dx, double dy, double t0, double t1) {
        if (!edge(-dx, px - xMin, t0, t1) || !edge(dx, xMax - px, t0, t1) ||
            !edge(-dy, py - yMin, t0, t1) || !edge(dy, yMax - py, t0, t1))
            return;
        if (count >= out.x1.size()) return;
        out.x1[count] = float(px + t0 * dx);
        out.y1[count] = float(py + t0 * dy);
        out.x2[count] = float(px + t1 * dx);
        out.y2[count] = float(py + t1 * dy);
        ++count;
    }
    void segment(double ax, double ay, double bx, double by) {
        clip(ax, ay, bx - ax, by - ay, 0.0, 1.0);
    }
    void ray(double ax, double ay, double dx, double dy) {
        clip(ax, ay, dx, dy, 0.0, std::numeric_limits<double>::infinity());
    }
    void line(double ax, double ay, double dx, double dy) {
        const double inf = std::numeric_limits<double>::infinity();
        clip(ax, ay, dx, dy, -inf, inf);
    }
    int32_t written() const { return int32_t(count); }

private:
    // One box side: keeps t where q - p*t >= 0.
    static bool edge(double p, double q, double &t0, double &t1) {
        if (p == 0.0) return q >= 0.0;
        const double r = q / p;
        if (p < 0.0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
        return true;
    }

    Outputs &out;
    size_t count = 0;
    double xMin, xMax, yMin, yMax;
};

}  // namespace peers
