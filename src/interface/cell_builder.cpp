// A cell is the intersection of half-planes that all contain the site, so it
// is found as the polar dual of a convex hull: in coordinates centred on the
// site, the half-plane n.q <= h (h > 0) is the dual point n / h, and the
// half-planes that bound the cell are the vertices of the dual points' hull,
// in the same counter-clockwise order as the cell's edges. Four far-away
// half-planes around the box keep the cell bounded (the origin inside the
// hull); the box itself then clips the polygon. O(d log d) for d
// neighbours, in double precision from the input floats.
#include "cell_builder.h"

#include <algorithm>
#include <cmath>

namespace vor {

bool makeCellBox(float x1, float x2, float y1, float y2, CellBox &box) {
    box.minX = std::min<double>(x1, x2);
    box.maxX = std::max<double>(x1, x2);
    box.minY = std::min<double>(y1, y2);
    box.maxY = std::max<double>(y1, y2);
    const bool finite = std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y1) &&
                        std::isfinite(y2);
    return finite && box.minX < box.maxX && box.minY < box.maxY;
}

bool allocateCellWork(int32_t maxDegree, GraphMemory &memory, CellWork &work) {
    const std::size_t lines = std::size_t(maxDegree) + 4;
    // Each box side adds at most one vertex to a convex polygon; the slack
    // absorbs rounding that leaves a polygon slightly off convex.
    const std::size_t polygon = 2 * lines + 8;
    work.lineCapacity = int32_t(lines);
    work.polygonCapacity = int32_t(polygon);
    return work.lineX.allocate(memory, lines) && work.lineY.allocate(memory, lines) &&
           work.lineH.allocate(memory, lines) && work.dualX.allocate(memory, lines) &&
           work.dualY.allocate(memory, lines) && work.order.allocate(memory, lines) &&
           work.hull.allocate(memory, 2 * lines + 1) &&
           work.polygonX[0].allocate(memory, polygon) &&
           work.polygonY[0].allocate(memory, polygon) &&
           work.polygonX[1].allocate(memory, polygon) &&
           work.polygonY[1].allocate(memory, polygon);
}

namespace {

double cross(const double *x, const double *y, int32_t o, int32_t a, int32_t b) {
    return (x[a] - x[o]) * (y[b] - y[o]) - (y[a] - y[o]) * (x[b] - x[o]);
}

// Counter-clockwise hull of the dual points (Andrew's monotone chain),
// without points on its edges. Returns its size.
int32_t dualHull(CellWork &work, int32_t count) {
    const double *x = work.dualX.data;
    const double *y = work.dualY.data;
    int32_t *order = work.order.data;
    int32_t *hull = work.hull.data;
    for (int32_t k = 0; k < count; ++k) order[k] = k;
    std::sort(order, order + count, [x, y](int32_t a, int32_t b) {
        return x[a] < x[b] || (x[a] == x[b] && y[a] < y[b]);
    });
    int32_t size = 0;
    for (int32_t k = 0; k < count; ++k) {
        while (size >= 2 && cross(x, y, hull[size - 2], hull[size - 1], order[k]) <= 0) --size;
        hull[size++] = order[k];
    }
    const int32_t lowerSize = size + 1;
    for (int32_t k = count - 2; k >= 0; --k) {
        while (size >= lowerSize && cross(x, y, hull[size - 2], hull[size - 1], order[k]) <= 0)
            --size;
        hull[size++] = order[k];
    }
    return size - 1;  // the first point closes the chain
}

// One side of the box: keeps the part of the polygon where the coordinate
// (x when onX) is >= bound (keepAbove) or <= bound. Returns the new size;
// never writes more than capacity vertices.
struct Polygon {
    double *x;
    double *y;
    int32_t size;
};

int32_t clipSide(const Polygon &in, Polygon &out, int32_t capacity, bool onX, double bound,
                 bool keepAbove) {
    int32_t size = 0;
    auto push = [&](double px, double py) {
        if (size < capacity) {
            out.x[size] = px;
            out.y[size] = py;
            ++size;
        }
    };
    auto inside = [&](int32_t k) {
        const double c = onX ? in.x[k] : in.y[k];
        return keepAbove ? c >= bound : c <= bound;
    };
    for (int32_t k = 0; k < in.size; ++k) {
        const int32_t prev = k == 0 ? in.size - 1 : k - 1;
        const bool prevIn = inside(prev), here = inside(k);
        if (prevIn != here) {
            // The crossing point, on the side's line exactly. The other
            // coordinate is kept between the edge's ends: on an edge much
            // longer than the box, rounding could move it out of the box.
            const double ax = in.x[prev], ay = in.y[prev], bx = in.x[k], by = in.y[k];
            if (onX) {
                const double t = (bound - ax) / (bx - ax);
                push(bound, std::clamp(ay + t * (by - ay), std::min(ay, by), std::max(ay, by)));
            } else {
                const double t = (bound - ay) / (by - ay);
                push(std::clamp(ax + t * (bx - ax), std::min(ax, bx), std::max(ax, bx)), bound);
            }
        }
        if (here) push(in.x[k], in.y[k]);
    }
    out.size = size;
    return size;
}

double twiceArea(const Polygon &p) {
    double sum = 0;
    for (int32_t k = 0; k < p.size; ++k) {
        const int32_t next = k + 1 == p.size ? 0 : k + 1;
        sum += p.x[k] * p.y[next] - p.x[next] * p.y[k];
    }
    return sum;
}

void removeVertex(Polygon &p, int32_t k) {
    for (int32_t m = k; m + 1 < p.size; ++m) {
        p.x[m] = p.x[m + 1];
        p.y[m] = p.y[m + 1];
    }
    --p.size;
}

// Drops vertices equal to the one before them, and, should rounding have
// left more vertices than the cell can have, the ones closest to their
// predecessor until it has no more.
void tidy(Polygon &p, int32_t limit) {
    for (int32_t k = p.size - 1; k >= 0 && p.size > 1; --k) {
        const int32_t prev = k == 0 ? p.size - 1 : k - 1;
        if (p.x[k] == p.x[prev] && p.y[k] == p.y[prev]) removeVertex(p, k);
    }
    while (p.size > limit) {
        int32_t shortest = 0;
        double best = INFINITY;
        for (int32_t k = 0; k < p.size; ++k) {
            const int32_t prev = k == 0 ? p.size - 1 : k - 1;
            const double dx = p.x[k] - p.x[prev], dy = p.y[k] - p.y[prev];
            const double d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                shortest = k;
            }
        }
        removeVertex(p, shortest);
    }
}

}  // namespace

int32_t buildCell(int32_t site, const SiteArrays &sites, const NeighbourTable &table,
                  const CellBox &box, CellWork &work, double *outX, double *outY) {
    const double sx = sites.x[site], sy = sites.y[site];
    if (!std::isfinite(sx) || !std::isfinite(sy)) return 0;
    const int32_t *row = table.neighbours.data + table.offsets.data[site];
    const int32_t degree = table.offsets.data[site + 1] - table.offsets.data[site];

    double *nx = work.lineX.data, *ny = work.lineY.data, *h = work.lineH.data;
    // The far sides lie at twice the box's greatest distance from the site,
    // wholly outside the box, so none of them survives the clipping.
    const double reach = 2 * std::max(std::max(std::fabs(box.minX - sx), std::fabs(box.maxX - sx)),
                                      std::max(std::fabs(box.minY - sy), std::fabs(box.maxY - sy)));
    const double farX[4] = {1, -1, 0, 0}, farY[4] = {0, 0, 1, -1};
    int32_t lines = 0;
    for (int32_t k = 0; k < 4; ++k) {
        nx[lines] = farX[k];
        ny[lines] = farY[k];
        h[lines] = reach;
        ++lines;
    }
    for (int32_t k = 0; k < degree; ++k) {
        // Points nearer to the site than to neighbour t: n.q <= |n|^2 / 2.
        const double dx = double(sites.x[row[k]]) - sx;
        const double dy = double(sites.y[row[k]]) - sy;
        const double offset = 0.5 * (dx * dx + dy * dy);
        if (!(offset > 0) || !std::isfinite(offset)) continue;
        nx[lines] = dx;
        ny[lines] = dy;
        h[lines] = offset;
        ++lines;
    }
    for (int32_t k = 0; k < lines; ++k) {
        work.dualX.data[k] = nx[k] / h[k];
        work.dualY.data[k] = ny[k] / h[k];
    }
    const int32_t hullSize = dualHull(work, lines);
    const int32_t *hull = work.hull.data;

    // Consecutive bounding half-planes meet at the cell's vertices.
    Polygon current{work.polygonX[0].data, work.polygonY[0].data, 0};
    for (int32_t k = 0; k < hullSize; ++k) {
        const int32_t a = hull[k], b = hull[k + 1 == hullSize ? 0 : k + 1];
        const double det = nx[a] * ny[b] - ny[a] * nx[b];
        if (!(det > 0)) continue;
        const double vx = sx + (h[a] * ny[b] - h[b] * ny[a]) / det;
        const double vy = sy + (nx[a] * h[b] - nx[b] * h[a]) / det;
        // Nearly parallel sides can overflow; such a vertex is left out
        // rather than let infinities into the clipping.
        if (!std::isfinite(vx) || !std::isfinite(vy)) continue;
        current.x[current.size] = vx;
        current.y[current.size] = vy;
        ++current.size;
    }

    // Most cells lie inside the box and need no clipping: only the sides
    // that some vertex crosses are clipped.
    double lowX = INFINITY, highX = -INFINITY, lowY = INFINITY, highY = -INFINITY;
    for (int32_t k = 0; k < current.size; ++k) {
        lowX = std::min(lowX, current.x[k]);
        highX = std::max(highX, current.x[k]);
        lowY = std::min(lowY, current.y[k]);
        highY = std::max(highY, current.y[k]);
    }
    Polygon other{work.polygonX[1].data, work.polygonY[1].data, 0};
    const int32_t capacity = work.polygonCapacity;
    auto clip = [&](bool needed, bool onX, double bound, bool keepAbove) {
        if (!needed) return;
        clipSide(current, other, capacity, onX, bound, keepAbove);
        std::swap(current, other);
    };
    clip(lowX < box.minX, true, box.minX, true);
    clip(highX > box.maxX, true, box.maxX, false);
    clip(lowY < box.minY, false, box.minY, true);
    clip(highY > box.maxY, false, box.maxY, false);

    tidy(current, int32_t(cellVertexBound(degree)));
    if (current.size < 3 || !(twiceArea(current) > 0)) return 0;
    if (outX != nullptr) {
        std::copy(current.x, current.x + current.size, outX);
        std::copy(current.y, current.y + current.size, outY);
    }
    return current.size;
}

}  // namespace vor
