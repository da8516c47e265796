// The grid is built in O(sites + cells): each site keeps its cell if it is
// nearer the centre than the cell's site so far, then a breadth-first fill
// hands every empty cell the site of the nearest non-empty one (in steps
// between side-adjacent cells). A walk compares rounded squared distances
// first and falls back to the exact order only where they do not settle it.
#include "nearest_site.h"

#include <algorithm>
#include <cmath>

#include "distance_order.h"

namespace vor {

namespace {

bool findable(const SiteArrays &sites, const int32_t *firstCopy, int32_t i) {
    return firstCopy[i] == i && std::isfinite(sites.x[i]) && std::isfinite(sites.y[i]);
}

// Scaled coordinate to cell index; anything below the first cell's end
// (NaN included) is the first cell, anything past the last the last.
int32_t cellIndex(double scaled, int32_t cells) {
    if (!(scaled >= 1)) return 0;
    if (scaled >= double(cells)) return cells - 1;
    return int32_t(scaled);
}

int64_t cellOf(const SiteGrid &grid, double x, double y) {
    const int32_t column = cellIndex((x - grid.originX) * grid.columnsPerUnit, grid.columns);
    const int32_t row = cellIndex((y - grid.originY) * grid.rowsPerUnit, grid.rows);
    return int64_t(row) * grid.columns + column;
}

// Columns and rows for count sites over a box of the given extent: square
// cells of about one site each, at most twice as many cells as sites.
void chooseShape(double width, double height, int64_t count, int32_t &columns, int32_t &rows) {
    // Past 2^28 sites the cells hold more than one each, so that the cell
    // count stays well inside 32 bits.
    const int64_t target = std::min<int64_t>(count, int64_t(1) << 28);
    auto clampCount = [](double wanted, int64_t most) {
        if (!(wanted >= 1)) return int32_t(1);
        if (wanted >= double(most)) return int32_t(most);
        return int32_t(std::ceil(wanted));
    };
    if (width > 0 && height > 0) {
        const double side = std::sqrt(width / double(target) * height);
        columns = clampCount(width / side, target);
        rows = clampCount(height / side, std::max<int64_t>(1, 2 * target / columns));
    } else {
        columns = width > 0 ? int32_t(target) : 1;
        rows = height > 0 ? int32_t(target) : 1;
    }
}

// The walk for a finite query.
int32_t walkFinite(int32_t start, const SiteArrays &sites, const NeighbourTable &table,
                   double qx, double qy) {
    const float *x = sites.x, *y = sites.y;
    const int32_t *offsets = table.offsets.data, *neighbours = table.neighbours.data;
    int32_t current = start;
    double currentDistance = roundedDistance2(qx, qy, x[current], y[current]);
    for (;;) {
        int32_t best = current;
        double bestDistance = currentDistance;
        const int32_t end = offsets[current + 1];
        for (int32_t k = offsets[current]; k < end; ++k) {
            const int32_t n = neighbours[k];
            if (uint32_t(n) >= uint32_t(sites.count)) continue;
            const double d = roundedDistance2(qx, qy, x[n], y[n]);
            if (provenNearer(bestDistance, d)) continue;
            if (!provenNearer(d, bestDistance) &&
                (!std::isfinite(x[n]) || !std::isfinite(y[n]) ||
                 compareDistances(qx, qy, x[n], y[n], x[best], y[best]) >= 0))
                continue;
            best = n;
            bestDistance = d;
        }
        if (best == current) return current;
        current = best;
        currentDistance = bestDistance;
    }
}

// The walk for a query with an infinite coordinate, in the limit order.
int32_t walkTowardsInfinity(int32_t start, const SiteArrays &sites,
                            const NeighbourTable &table, double qx, double qy) {
    const float *x = sites.x, *y = sites.y;
    const int32_t *offsets = table.offsets.data, *neighbours = table.neighbours.data;
    int32_t current = start;
    for (;;) {
        int32_t best = current;
        for (int32_t k = offsets[current]; k < offsets[current + 1]; ++k) {
            const int32_t n = neighbours[k];
            if (uint32_t(n) >= uint32_t(sites.count) || !std::isfinite(x[n]) ||
                !std::isfinite(y[n]))
                continue;
            if (compareTowardsInfinity(qx, qy, x[n], y[n], x[best], y[best]) < 0) best = n;
        }
        if (best == current) return current;
        current = best;
    }
}

int32_t walk(int32_t start, const SiteArrays &sites, const NeighbourTable &table, double qx,
             double qy) {
    if (std::isinf(qx) || std::isinf(qy)) return walkTowardsInfinity(start, sites, table, qx, qy);
    return walkFinite(start, sites, table, qx, qy);
}

}  // namespace

bool buildSiteGrid(const SiteArrays &sites, const int32_t *firstCopy, GraphMemory &memory,
                   SiteGrid &grid) {
    grid.columns = grid.rows = 0;
    int64_t count = 0;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int32_t i = 0; i < sites.count; ++i) {
        if (!findable(sites, firstCopy, i)) continue;
        const double x = sites.x[i], y = sites.y[i];
        if (count == 0) {
            minX = maxX = x;
            minY = maxY = y;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        ++count;
    }
    if (count == 0) return true;

    // Differences of floats are finite in double.
    const double width = maxX - minX, height = maxY - minY;
    int32_t columns = 0, rows = 0;
    chooseShape(width, height, count, columns, rows);
    const int64_t cells = int64_t(columns) * rows;
    GraphArray<double> centreDistance;
    GraphArray<int32_t> queue;
    if (!grid.starts.allocate(memory, std::size_t(cells)) ||
        !centreDistance.allocate(memory, std::size_t(cells)) ||
        !queue.allocate(memory, std::size_t(cells)))
        return false;
    grid.originX = minX;
    grid.originY = minY;
    grid.columnsPerUnit = width > 0 ? columns / width : 0;
    grid.rowsPerUnit = height > 0 ? rows / height : 0;
    grid.columns = columns;
    grid.rows = rows;

    int32_t *starts = grid.starts.data;
    std::fill(starts, starts + cells, -1);
    for (int32_t i = 0; i < sites.count; ++i) {
        if (!findable(sites, firstCopy, i)) continue;
        // In cell units, so that the distances are of the same size
        // whatever the sites' scale.
        const double u = (sites.x[i] - minX) * grid.columnsPerUnit;
        const double v = (sites.y[i] - minY) * grid.rowsPerUnit;
        const int32_t column = cellIndex(u, columns), row = cellIndex(v, rows);
        const double du = u - (column + 0.5), dv = v - (row + 0.5);
        const double d = du * du + dv * dv;
        const int64_t cell = int64_t(row) * columns + column;
        if (starts[cell] < 0 || d < centreDistance.data[cell]) {
            starts[cell] = i;
            centreDistance.data[cell] = d;
        }
    }

    int64_t head = 0, tail = 0;
    int32_t *pending = queue.data;
    for (int64_t cell = 0; cell < cells; ++cell)
        if (starts[cell] >= 0) pending[tail++] = int32_t(cell);
    while (head < tail) {
        const int32_t cell = pending[head++];
        const int32_t column = cell % columns, row = cell / columns;
        const int32_t site = starts[cell];
        auto reach = [&](int32_t next) {
            if (starts[next] >= 0) return;
            starts[next] = site;
            pending[tail++] = next;
        };
        if (column > 0) reach(cell - 1);
        if (column + 1 < columns) reach(cell + 1);
        if (row > 0) reach(cell - columns);
        if (row + 1 < rows) reach(cell + columns);
    }
    return true;
}

int32_t nearestSite(const SiteGrid &grid, const SiteArrays &sites, const NeighbourTable &table,
                    double qx, double qy) {
    if (grid.columns == 0 || std::isnan(qx) || std::isnan(qy)) return -1;
    return walk(grid.starts.data[cellOf(grid, qx, qy)], sites, table, qx, qy);
}

void nearestSites(const SiteGrid &grid, const SiteArrays &sites, const NeighbourTable &table,
                  int32_t count, const double *qx, const double *qy, int32_t *nearest) {
    int64_t previousCell = -1;
    int32_t previous = -1;
    for (int32_t q = 0; q < count; ++q) {
        const double x = qx[q], y = qy[q];
        if (grid.columns == 0 || std::isnan(x) || std::isnan(y)) {
            nearest[q] = -1;
            continue;
        }
        const int64_t cell = cellOf(grid, x, y);
        const int32_t start = cell == previousCell ? previous : grid.starts.data[cell];
        previous = nearest[q] = walk(start, sites, table, x, y);
        previousCell = cell;
    }
}

}  // namespace vor
