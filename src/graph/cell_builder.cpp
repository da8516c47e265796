// A cell is the intersection of half-planes that all contain the site, so it
// is found as the polar dual of a convex hull: in coordinates centred on the
// site, the half-plane n.q <= h (h > 0) is the dual point n / h, and the
// half-planes that bound the cell are the vertices of the dual points' hull,
// in the same counter-clockwise order as the cell's edges. Four far-away
// half-planes around the box keep the cell bounded (the origin inside the
// hull); the box itself then clips the polygon. O(d log d) for d
// neighbours, in double precision from the input floats.
//
// The far half-planes' dual points lie at 1 / (their distance), which next
// to neighbours far closer than the box (or far farther) is below the
// rounding of the other points' coordinates: a rounded cross product would
// call such points collinear and the hull would collapse. Where the rounded
// product cannot decide a turn of points of very different sizes, the turn
// is therefore decided exactly (orientation.h).
//
// Each line is used in coordinates centred on the box, and where an edge
// meets the box the crossing comes from the edge's line rather than from its
// two (possibly far) ends, so a box far smaller than the sites' spacing is
// cut as precisely as its own size allows, and the two cells beside one
// line cross the box at the same point.
#include "cell_builder.h"

#include <algorithm>
#include <cmath>

#include "orientation.h"

namespace vor {

bool makeCellBox(float x1, float x2, float y1, float y2, CellBox &box) {
    box.minX = std::min<double>(x1, x2);
    box.maxX = std::max<double>(x1, x2);
    box.minY = std::min<double>(y1, y2);
    box.maxY = std::max<double>(y1, y2);
    box.centreX = 0.5 * (box.minX + box.maxX);
    box.centreY = 0.5 * (box.minY + box.maxY);
    const bool finite = std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y1) &&
                        std::isfinite(y2);
    return finite && box.minX < box.maxX && box.minY < box.maxY;
}

bool allocateCellWork(int32_t maxDegree, Allocator &memory, CellWork &work) {
    const std::size_t lines = std::size_t(maxDegree) + 4;
    // Each box side adds at most one vertex to a convex polygon; the slack
    // absorbs rounding that leaves a polygon slightly off convex.
    const std::size_t polygon = 2 * lines + 8;
    work.lineCapacity = int32_t(lines);
    work.polygonCapacity = int32_t(polygon);
    return work.lineX.allocate(memory, lines) && work.lineY.allocate(memory, lines) &&
           work.lineH.allocate(memory, lines) && work.lineC.allocate(memory, lines) &&
           work.dualX.allocate(memory, lines) && work.dualY.allocate(memory, lines) &&
           work.order.allocate(memory, lines) && work.hull.allocate(memory, 2 * lines + 1) &&
           work.polygonX[0].allocate(memory, polygon) &&
           work.polygonY[0].allocate(memory, polygon) &&
           work.polygonLine[0].allocate(memory, polygon) &&
           work.polygonX[1].allocate(memory, polygon) &&
           work.polygonY[1].allocate(memory, polygon) &&
           work.polygonLine[1].allocate(memory, polygon);
}

namespace {

// The ratio of sizes beyond which the smaller point's part of a rounded
// cross product is lost.
constexpr double UNLIKE_SIZES = 0x1p26;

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
    auto turnsLeft = [x, y](int32_t o, int32_t a, int32_t b) {
        const double left = (x[a] - x[o]) * (y[b] - y[o]);
        const double right = (y[a] - y[o]) * (x[b] - x[o]);
        const double det = left - right;
        const double bound = ROUNDED_TURN_ERROR * (std::fabs(left) + std::fabs(right));
        if (det > bound || -det > bound) return det > 0;
        // Points of like size that the rounded product cannot tell apart
        // from collinear give their lines' vertices within rounding of one
        // another: one line is dropped, as the rounded product says. Points
        // of very different sizes are told apart exactly.
        const double sizes[3] = {std::fabs(x[o]) + std::fabs(y[o]),
                                 std::fabs(x[a]) + std::fabs(y[a]),
                                 std::fabs(x[b]) + std::fabs(y[b])};
        const double largest = std::max({sizes[0], sizes[1], sizes[2]});
        const double smallest = std::min({sizes[0], sizes[1], sizes[2]});
        if (largest > UNLIKE_SIZES * smallest)
            return orientation(x[o], y[o], x[a], y[a], x[b], y[b]) > 0;
        return det > 0;
    };
    int32_t size = 0;
    for (int32_t k = 0; k < count; ++k) {
        while (size >= 2 && !turnsLeft(hull[size - 2], hull[size - 1], order[k])) --size;
        hull[size++] = order[k];
    }
    const int32_t lowerSize = size + 1;
    for (int32_t k = count - 2; k >= 0; --k) {
        while (size >= lowerSize && !turnsLeft(hull[size - 2], hull[size - 1], order[k])) --size;
        hull[size++] = order[k];
    }
    return size - 1;  // the first point closes the chain
}

struct Lines {
    const double *x;  // normal
    const double *y;
    const double *h;  // offset from the site
    const double *c;  // offset from the box's centre
};

bool meet(const Lines &l, int32_t a, int32_t b) { return l.x[a] * l.y[b] - l.y[a] * l.x[b] > 0; }

double distanceFromSite(const Lines &l, int32_t k) { return l.h[k] / std::hypot(l.x[k], l.y[k]); }

// Rounding can leave two consecutive hull lines nearly parallel the wrong
// way round, which would give their vertex on the wrong side: of such a
// pair the line farther from the site, which bounds nothing there, is
// dropped. Works in place on the hull; returns the first kept index and
// sets end past the last.
int32_t dropReversedPairs(const Lines &l, int32_t *ring, int32_t count, int32_t &end) {
    int32_t size = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t line = ring[k];
        bool keep = true;
        while (size > 0 && !meet(l, ring[size - 1], line)) {
            if (distanceFromSite(l, ring[size - 1]) >= distanceFromSite(l, line)) {
                --size;
            } else {
                keep = false;
                break;
            }
        }
        if (keep) ring[size++] = line;
    }
    int32_t first = 0;
    while (size - first >= 2 && !meet(l, ring[size - 1], ring[first])) {
        if (distanceFromSite(l, ring[size - 1]) >= distanceFromSite(l, ring[first]))
            --size;
        else
            ++first;
    }
    end = size;
    return first;
}

// A polygon with the line of the edge that leaves each vertex: a line
// index, or a box side (SIDE_MIN_X ... SIDE_MAX_Y).
struct Polygon {
    double *x;
    double *y;
    int32_t *line;
    int32_t size;
};

constexpr int32_t SIDE_MIN_X = -1, SIDE_MAX_X = -2, SIDE_MIN_Y = -3, SIDE_MAX_Y = -4;

double sideValue(const CellBox &box, int32_t side) {
    switch (side) {
    case SIDE_MIN_X: return box.minX;
    case SIDE_MAX_X: return box.maxX;
    case SIDE_MIN_Y: return box.minY;
    default: return box.maxY;
    }
}

// Where the edge from a to b on the given line crosses x = bound (onX) or
// y = bound: the other coordinate, from the line's equation, kept between
// the edge's ends (on an edge much longer than the box, rounding could
// move it out of the box). An edge along a box side meets the other sides
// at the box's corners exactly.
double crossing(const Lines &l, const CellBox &box, int32_t line, bool onX, double bound,
                double ax, double ay, double bx, double by) {
    if (line < 0) return sideValue(box, line);
    const double along = onX ? l.y[line] : l.x[line];
    const double across = onX ? l.x[line] : l.y[line];
    const double centre = onX ? box.centreY : box.centreX;
    const double fromCentre = bound - (onX ? box.centreX : box.centreY);
    double value = centre + (l.c[line] - across * fromCentre) / along;
    if (!std::isfinite(value)) {
        // A line parallel to the side, crossed only by rounding of its ends.
        const double t = onX ? (bound - ax) / (bx - ax) : (bound - ay) / (by - ay);
        value = onX ? ay + t * (by - ay) : ax + t * (bx - ax);
    }
    const double low = onX ? std::min(ay, by) : std::min(ax, bx);
    const double high = onX ? std::max(ay, by) : std::max(ax, bx);
    return std::clamp(value, low, high);
}

// One side of the box: keeps the part of the polygon where the coordinate
// (x when onX) is >= bound (keepAbove) or <= bound. Returns the new size;
// never writes more than capacity vertices.
int32_t clipSide(const Lines &l, const CellBox &box, const Polygon &in, Polygon &out,
                 int32_t capacity, int32_t side, bool onX, double bound, bool keepAbove) {
    int32_t size = 0;
    auto push = [&](double px, double py, int32_t line) {
        if (size < capacity) {
            out.x[size] = px;
            out.y[size] = py;
            out.line[size] = line;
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
            const int32_t line = in.line[prev];
            const double other = crossing(l, box, line, onX, bound, in.x[prev], in.y[prev],
                                          in.x[k], in.y[k]);
            // Leaving, the polygon goes on along the side; entering, along
            // the edge's own line.
            const int32_t next = prevIn ? side : line;
            if (onX)
                push(bound, other, next);
            else
                push(other, bound, next);
        }
        if (here) push(in.x[k], in.y[k], in.line[k]);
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
        p.line[m] = p.line[m + 1];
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
    double *c = work.lineC.data;
    double *dualX = work.dualX.data, *dualY = work.dualY.data;
    // The far sides lie at twice the box's greatest distance from the site,
    // wholly outside the box, so none of them survives the clipping.
    const double reach = 2 * std::max(std::max(std::fabs(box.minX - sx), std::fabs(box.maxX - sx)),
                                      std::max(std::fabs(box.minY - sy), std::fabs(box.maxY - sy)));
    const double farX[4] = {1, -1, 0, 0}, farY[4] = {0, 0, 1, -1};
    const double siteX = sx - box.centreX, siteY = sy - box.centreY;
    int32_t lines = 0;
    for (int32_t k = 0; k < 4; ++k) {
        nx[lines] = farX[k];
        ny[lines] = farY[k];
        h[lines] = reach;
        c[lines] = farX[k] * siteX + farY[k] * siteY + reach;
        dualX[lines] = farX[k] / reach;
        dualY[lines] = farY[k] / reach;
        ++lines;
    }
    for (int32_t k = 0; k < degree; ++k) {
        // Points nearer to the site than to neighbour t: n.q <= |n|^2 / 2,
        // or, about the box's centre, n.p <= n.(midpoint); the midpoint and
        // n change only their sign when the two sites swap.
        const double tx = sites.x[row[k]], ty = sites.y[row[k]];
        const double dx = tx - sx, dy = ty - sy;
        const double offset = 0.5 * (dx * dx + dy * dy);
        if (!(offset > 0) || !std::isfinite(offset)) continue;
        nx[lines] = dx;
        ny[lines] = dy;
        h[lines] = offset;
        c[lines] = dx * (0.5 * (sx + tx) - box.centreX) + dy * (0.5 * (sy + ty) - box.centreY);
        dualX[lines] = dx / offset;
        dualY[lines] = dy / offset;
        ++lines;
    }
    const Lines l{nx, ny, h, c};
    int32_t *ring = work.hull.data;
    int32_t end = 0;
    const int32_t first = dropReversedPairs(l, ring, dualHull(work, lines), end);
    if (end - first < 3) return 0;

    // Consecutive bounding half-planes meet at the cell's vertices; the edge
    // that leaves a vertex lies on the second of its two lines.
    Polygon current{work.polygonX[0].data, work.polygonY[0].data, work.polygonLine[0].data, 0};
    for (int32_t k = first; k < end; ++k) {
        const int32_t a = ring[k], b = ring[k + 1 == end ? first : k + 1];
        const double det = nx[a] * ny[b] - ny[a] * nx[b];
        const double vx = box.centreX + (c[a] * ny[b] - c[b] * ny[a]) / det;
        const double vy = box.centreY + (nx[a] * c[b] - nx[b] * c[a]) / det;
        // Finite float input keeps every vertex finite; anything else is
        // left out rather than let infinities into the clipping.
        if (!std::isfinite(vx) || !std::isfinite(vy)) continue;
        current.x[current.size] = vx;
        current.y[current.size] = vy;
        current.line[current.size] = b;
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
    Polygon other{work.polygonX[1].data, work.polygonY[1].data, work.polygonLine[1].data, 0};
    const int32_t capacity = work.polygonCapacity;
    auto clip = [&](bool needed, int32_t side, bool onX, double bound, bool keepAbove) {
        if (!needed) return;
        clipSide(l, box, current, other, capacity, side, onX, bound, keepAbove);
        std::swap(current, other);
    };
    clip(lowX < box.minX, SIDE_MIN_X, true, box.minX, true);
    clip(highX > box.maxX, SIDE_MAX_X, true, box.maxX, false);
    clip(lowY < box.minY, SIDE_MIN_Y, false, box.minY, true);
    clip(highY > box.maxY, SIDE_MAX_Y, false, box.maxY, false);

    tidy(current, int32_t(cellVertexBound(degree)));
    if (current.size < 3 || !(twiceArea(current) > 0)) return 0;
    if (outX != nullptr) {
        std::copy(current.x, current.x + current.size, outX);
        std::copy(current.y, current.y + current.size, outY);
    }
    return current.size;
}

}  // namespace vor
