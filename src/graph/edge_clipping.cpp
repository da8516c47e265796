// The clipping runs along the axis in which the edge moves faster, with
// the edge's position w = sign * (that coordinate) growing along +dir. The
// box limits w by its two sides across that axis and by the points where
// the line meets the other two sides, each computed once from the line's
// equation; the crossing chosen is exactly the point that set the limit.
#include "edge_clipping.h"

#include <algorithm>
#include <cmath>

namespace vor {

EdgeLine bisectorLine(double px, double py, double qx, double qy, const CellBox &box) {
    const double nx = qx - px, ny = qy - py;
    return {nx, ny, nx * (0.5 * (px + qx) - box.centreX) + ny * (0.5 * (py + qy) - box.centreY)};
}

namespace {

bool insideBox(const CellBox &box, EdgeEnd p) {
    return p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;
}

bool isFinite(EdgeEnd p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct Axes {
    double low[2];
    double high[2];
    double centre[2];
    double normal[2];
    double c;
};

// The coordinate `other` of the line's point whose coordinate `given` is v.
double lineCoordinate(const Axes &a, int given, double v) {
    const int other = 1 - given;
    return a.centre[other] + (a.c - a.normal[given] * (v - a.centre[given])) / a.normal[other];
}

// A limit on w: its value and the point of the box boundary that sets it.
struct Limit {
    double w;
    double point[2];
};

ClippedEnd endAt(const Axes &a, const double point[2]) {
    ClippedEnd end{EndKind::Crossing, -1, point[0], point[1]};
    const bool lowX = point[0] == a.low[0], highX = point[0] == a.high[0];
    const bool lowY = point[1] == a.low[1], highY = point[1] == a.high[1];
    if ((lowX || highX) && (lowY || highY)) {
        end.kind = EndKind::Corner;
        end.corner = int8_t(lowY ? (lowX ? 0 : 1) : (highX ? 2 : 3));
    }
    return end;
}

ClippedEnd vertexEnd(EdgeEnd p) { return {EndKind::Vertex, -1, p.x, p.y}; }

bool onOneSide(const CellBox &box, const ClippedEnd &a, const ClippedEnd &b) {
    return (a.x == box.minX && b.x == box.minX) || (a.x == box.maxX && b.x == box.maxX) ||
           (a.y == box.minY && b.y == box.minY) || (a.y == box.maxY && b.y == box.maxY);
}

}  // namespace

bool clipEdge(EdgeEnd p, EdgeEnd q, const CellBox &box, EdgeEnd from, EdgeEnd to,
              ClippedEnd &fromOut, ClippedEnd &toOut) {
    const bool fromInside = insideBox(box, from), toInside = insideBox(box, to);
    if (fromInside && toInside) {
        fromOut = vertexEnd(from);
        toOut = vertexEnd(to);
    } else {
        const EdgeLine line = bisectorLine(p.x, p.y, q.x, q.y, box);
        const Axes a{{box.minX, box.minY}, {box.maxX, box.maxY}, {box.centreX, box.centreY},
                     {line.nx, line.ny}, line.c};
        const double dir[2] = {-line.ny, line.nx};
        const int k = std::fabs(dir[0]) >= std::fabs(dir[1]) ? 0 : 1, j = 1 - k;
        if (!(dir[k] != 0)) return false;
        const double sign = dir[k] > 0 ? 1 : -1;
        // Across axis k: the side entered first along +dir, and the other.
        Limit enter{}, leave{};
        enter.w = sign * (sign > 0 ? a.low[k] : a.high[k]);
        leave.w = sign * (sign > 0 ? a.high[k] : a.low[k]);
        enter.point[k] = sign * enter.w;
        leave.point[k] = sign * leave.w;
        enter.point[j] = std::clamp(lineCoordinate(a, k, enter.point[k]), a.low[j], a.high[j]);
        leave.point[j] = std::clamp(lineCoordinate(a, k, leave.point[k]), a.low[j], a.high[j]);
        if (a.normal[k] == 0) {
            // Parallel to axis k: coordinate j is fixed.
            const double fixed = lineCoordinate(a, k, 0);
            if (!(fixed >= a.low[j] && fixed <= a.high[j])) return false;
        } else {
            Limit atLow{}, atHigh{};
            atLow.point[j] = a.low[j];
            atHigh.point[j] = a.high[j];
            atLow.point[k] = lineCoordinate(a, j, a.low[j]);
            atHigh.point[k] = lineCoordinate(a, j, a.high[j]);
            atLow.w = sign * atLow.point[k];
            atHigh.w = sign * atHigh.point[k];
            if (std::isnan(atLow.w) || std::isnan(atHigh.w)) return false;
            const Limit &first = atLow.w <= atHigh.w ? atLow : atHigh;
            const Limit &second = atLow.w <= atHigh.w ? atHigh : atLow;
            if (first.w > enter.w) {
                enter = first;
                enter.point[k] = std::clamp(enter.point[k], a.low[k], a.high[k]);
            }
            if (second.w < leave.w) {
                leave = second;
                leave.point[k] = std::clamp(leave.point[k], a.low[k], a.high[k]);
            }
        }
        double lower = enter.w, upper = leave.w;
        if (fromInside) {
            lower = sign * (k == 0 ? from.x : from.y);
            fromOut = vertexEnd(from);
        } else {
            if (isFinite(from)) lower = std::max(lower, sign * (k == 0 ? from.x : from.y));
            fromOut = endAt(a, enter.point);
        }
        if (toInside) {
            upper = sign * (k == 0 ? to.x : to.y);
            toOut = vertexEnd(to);
        } else {
            if (isFinite(to)) upper = std::min(upper, sign * (k == 0 ? to.x : to.y));
            toOut = endAt(a, leave.point);
        }
        // An edge with one end inside crosses the boundary whatever
        // rounding says of the order; with both outside it may miss.
        if (!fromInside && !toInside && !(lower < upper)) return false;
    }
    if (fromOut.x == toOut.x && fromOut.y == toOut.y) return false;
    return !onOneSide(box, fromOut, toOut);
}

}  // namespace vor
