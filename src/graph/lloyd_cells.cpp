#include "lloyd_cells.h"

#include <algorithm>
#include <cmath>

#include "circumcentre.h"
#include "polygon_measure.h"

namespace vor {

namespace {

constexpr int32_t NONE = -1;

int32_t nextCorner(int32_t h) { return h % 3 == 2 ? h - 2 : h + 1; }
int32_t previousCorner(int32_t h) { return h % 3 == 0 ? h + 2 : h - 1; }

struct Polygon {
    double *x;
    double *y;
    int32_t size;
    int32_t capacity;
};

// Keeps the part of p where a x + b y <= c, into out (of p's capacity);
// returns out. A convex polygon gains at most one corner.
Polygon clipByLine(const Polygon &p, double a, double b, double c, double *outX, double *outY) {
    Polygon out{outX, outY, 0, p.capacity};
    for (int32_t k = 0; k < p.size && out.size + 2 <= out.capacity; ++k) {
        const int32_t j = k + 1 == p.size ? 0 : k + 1;
        const double fk = a * p.x[k] + b * p.y[k] - c, fj = a * p.x[j] + b * p.y[j] - c;
        if (fk <= 0) {
            out.x[out.size] = p.x[k];
            out.y[out.size++] = p.y[k];
        }
        if ((fk < 0 && fj > 0) || (fk > 0 && fj < 0)) {
            const double s = fk / (fk - fj);
            out.x[out.size] = p.x[k] + s * (p.x[j] - p.x[k]);
            out.y[out.size++] = p.y[k] + s * (p.y[j] - p.y[k]);
        }
    }
    return out;
}

// Corners relative to an origin (the box's centre, or the site).
struct FromOrigin {
    double originX;
    double originY;
    double x(double first, double offset) const { return originX + first + offset; }
    double y(double first, double offset) const { return originY + first + offset; }
};

// The polygon's area and centroid; only a polygon of positive area is a
// cell inside the box.
void measure(const Polygon &p, double originX, double originY, double &cx, double &cy,
             double &area) {
    struct Corner {
        double x;
        double y;
    };
    const PolygonMeasure m = measurePolygon(
        p.size, [&p](int32_t k) { return Corner{p.x[k], p.y[k]}; },
        FromOrigin{originX, originY});
    const bool cell = p.size >= 3 && m.area > 0;
    cx = cell ? m.x : NAN;
    cy = cell ? m.y : NAN;
    area = cell ? m.area : 0;
}

class CellMeasure {
public:
    CellMeasure(const Triangulation &t, const float *x, const float *y, const CellBox &box)
        : t(t), x(x), y(y), box(box) {}

    bool prepare(int32_t count, Allocator &memory);
    void cell(int32_t site, double &cx, double &cy, double &area);

private:
    void fromRing(int32_t size, double &cx, double &cy, double &area);
    void fromHalfPlanes(int32_t site, int32_t size, double &cx, double &cy, double &area);

    const Triangulation &t;
    const float *x;
    const float *y;
    const CellBox &box;
    OwnedArray<double> centreX;  // per triangle, relative to the box's centre
    OwnedArray<double> centreY;
    OwnedArray<int32_t> start;   // per site: an outgoing half-edge, the hull's if any
    OwnedArray<int32_t> around;  // scratch: the triangles (or neighbours) round a site
    OwnedArray<double> scratch[4];
    int32_t room = 0;
};

bool CellMeasure::prepare(int32_t count, Allocator &memory) {
    const int32_t triangles = t.triangleCount;
    const int32_t corners = 3 * triangles;
    if (!centreX.allocate(memory, std::size_t(triangles)) ||
        !centreY.allocate(memory, std::size_t(triangles)) ||
        !start.allocate(memory, std::size_t(count)))
        return false;
    std::fill(start.data, start.data + count, NONE);
    // Sites on a line: start holds each one's place along it.
    for (int32_t k = 0; k < t.lineCount; ++k) start.data[t.line.data[k]] = k;
    OwnedArray<int32_t> degree;
    if (!degree.allocate(memory, std::size_t(count))) return false;
    std::fill(degree.data, degree.data + count, 0);
    for (int32_t h = 0; h < corners; ++h) {
        const int32_t origin = t.corners.data[h];
        ++degree.data[origin];
        if (start.data[origin] == NONE || t.halfEdges.data[h] == NONE) start.data[origin] = h;
    }
    int32_t most = 2;  // a line's site has two neighbours
    for (int32_t i = 0; i < count; ++i) most = std::max(most, degree.data[i] + 1);
    // Cutting the box by d half-planes, or a ring of d points by the box's
    // four sides, leaves at most d + 4 corners.
    room = most + 8;
    if (!around.allocate(memory, std::size_t(room))) return false;
    for (OwnedArray<double> &s : scratch)
        if (!s.allocate(memory, std::size_t(room))) return false;
    for (int32_t k = 0; k < triangles; ++k) {
        const int32_t a = t.corners.data[3 * k], b = t.corners.data[3 * k + 1],
                      c = t.corners.data[3 * k + 2];
        const PlanePoint centre = circumcentre(x[a], y[a], x[b], y[b], x[c], y[c]);
        centreX.data[k] = centre.x - box.centreX;
        centreY.data[k] = centre.y - box.centreY;
    }
    return true;
}

// An inner site: the circumcentres of its triangles, counter-clockwise,
// clipped by the box where any lies outside it.
void CellMeasure::fromRing(int32_t size, double &cx, double &cy, double &area) {
    Polygon p{scratch[0].data, scratch[1].data, 0, room};
    bool inside = true;
    const double halfW = box.maxX - box.centreX, halfH = box.maxY - box.centreY;
    for (int32_t k = 0; k < size; ++k) {
        const double px = centreX.data[around.data[k]], py = centreY.data[around.data[k]];
        p.x[p.size] = px;
        p.y[p.size++] = py;
        inside = inside && std::fabs(px) <= halfW && std::fabs(py) <= halfH;
    }
    if (!inside) {
        p = clipByLine(p, 1, 0, halfW, scratch[2].data, scratch[3].data);
        p = clipByLine(p, -1, 0, halfW, scratch[0].data, scratch[1].data);
        p = clipByLine(p, 0, 1, halfH, scratch[2].data, scratch[3].data);
        p = clipByLine(p, 0, -1, halfH, scratch[0].data, scratch[1].data);
    }
    measure(p, box.centreX, box.centreY, cx, cy, area);
}

// A hull site (or a site of a line): the box cut by the half-plane of each
// neighbour, in coordinates centred on the site.
void CellMeasure::fromHalfPlanes(int32_t site, int32_t size, double &cx, double &cy,
                                 double &area) {
    const double sx = x[site], sy = y[site];
    double *bufferX[2] = {scratch[0].data, scratch[2].data};
    double *bufferY[2] = {scratch[1].data, scratch[3].data};
    Polygon p{bufferX[0], bufferY[0], 4, room};
    const double corner[4][2] = {{box.minX, box.minY}, {box.maxX, box.minY},
                                 {box.maxX, box.maxY}, {box.minX, box.maxY}};
    for (int k = 0; k < 4; ++k) {
        p.x[k] = corner[k][0] - sx;
        p.y[k] = corner[k][1] - sy;
    }
    for (int32_t k = 0; k < size && p.size > 0; ++k) {
        const int32_t q = around.data[k];
        const double a = double(x[q]) - sx, b = double(y[q]) - sy;
        const int next = (k + 1) % 2;
        p = clipByLine(p, a, b, 0.5 * (a * a + b * b), bufferX[next], bufferY[next]);
    }
    measure(p, sx, sy, cx, cy, area);
}

void CellMeasure::cell(int32_t site, double &cx, double &cy, double &area) {
    cx = cy = NAN;
    area = 0;
    int32_t size = 0;
    bool ring = false;
    if (t.triangleCount == 0) {
        // Sites on a line: the neighbours before and after along it.
        const int32_t k = start.data[site];
        if (k == NONE) return;
        if (k > 0) around.data[size++] = t.line.data[k - 1];
        if (k + 1 < t.lineCount) around.data[size++] = t.line.data[k + 1];
    } else {
        const int32_t first = start.data[site];
        if (first == NONE) return;
        int32_t h = first;
        const bool onHull = t.halfEdges.data[first] == NONE;
        while (size + 1 < room) {
            around.data[size++] = onHull ? t.corners.data[nextCorner(h)] : h / 3;
            const int32_t in = previousCorner(h);
            h = t.halfEdges.data[in];
            if (h == NONE) {
                if (onHull) around.data[size++] = t.corners.data[in];
                break;
            }
            if (h == first) {
                ring = !onHull;
                break;
            }
        }
    }
    if (ring)
        fromRing(size, cx, cy, area);
    else
        fromHalfPlanes(site, size, cx, cy, area);
}

}  // namespace

bool lloydCells(const Triangulation &t, int32_t count, const float *x, const float *y,
                const CellBox &box, Allocator &memory, double *centroidX, double *centroidY,
                double *area) {
    CellMeasure cells(t, x, y, box);
    if (!cells.prepare(count, memory)) return false;
    for (int32_t i = 0; i < count; ++i) {
        centroidX[i] = centroidY[i] = NAN;
        area[i] = 0;
        if (t.firstCopy.data[i] != i) continue;
        cells.cell(i, centroidX[i], centroidY[i], area[i]);
    }
    return true;
}

}  // namespace vor
