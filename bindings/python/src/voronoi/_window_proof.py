"""Which sites of a window have, in the window's own sweep, the neighbours
they have in the sweep of every site: voronoi.dask's test of finality.

A window is a rectangle (sides past the sites' bounding box are open) and
the sites inside it, closed. For one site s of the window, with the sorted
neighbour row the window's sweep gave, the neighbours are taken in angular
order around s. Two consecutive neighbours a, b less than half a turn
apart make a Delaunay triangle s, a, b whose circumcircle's centre is a
vertex of s's cell; a turn of half a turn or more is the gap of a site on
the convex hull. The row is final when

- every such circumdisk (closed, widened for rounding) lies inside the
  window: then no site outside the window is nearer to any vertex of the
  cell than s, and the cell, its neighbours and every site on those circles
  are the same with all the sites;
- for a hull site, the part outside the window of the convex hull of all
  the sites lies in the closed wedge at s between its two hull
  neighbours: no site unseen lies beyond them, so the cell's open side is
  open with all the sites too.

This is the exact-arithmetic argument; how the float sweep's own decisions
follow it is in voronoi.dask's documentation. Everything uncertain
(rounding that cannot decide a turn, a row of one neighbour, two gaps) counts
as not proven, and the site goes to a wider window.
"""

import math
from fractions import Fraction
from typing import Any, Tuple

import numpy

# A turn whose rounded cross product is below this share of its terms is
# decided exactly; a triangle below TURN_FLOOR of its terms counts as flat.
_ROUNDING = 1e-14
_TURN_FLOOR = 1e-6
# Widening of every circumdisk: far above the rounding of its centre.
_DISK_SLACK = 1e-8
# Rows with a triangle thinner than this (sine of its angle at the site)
# are left to the sweep of every site.
_WELL_SHAPED = 1e-2


def _sign(value: Fraction) -> int:
    return (value > 0) - (value < 0)


def _cross_sign(ox: Any, oy: Any, ax: Any, ay: Any, bx: Any, by: Any) -> Any:
    """Sign of (a - o) x (b - o) for arrays of float coordinates, exact:
    where rounding could have decided it, in rationals."""
    dax, day = ax - ox, ay - oy
    dbx, dby = bx - ox, by - oy
    left, right = dax * dby, day * dbx
    cross = left - right
    sign = numpy.sign(cross).astype(numpy.int8)
    unsure = numpy.abs(cross) <= _ROUNDING * (numpy.abs(left) + numpy.abs(right))
    for k in numpy.nonzero(unsure)[0]:
        o = Fraction(float(ox[k])), Fraction(float(oy[k]))
        sign[k] = _sign((Fraction(float(ax[k])) - o[0]) * (Fraction(float(by[k])) - o[1])
                        - (Fraction(float(ay[k])) - o[1]) * (Fraction(float(bx[k])) - o[0]))
    return sign


def later_copies(x: Any, y: Any) -> Any:
    """Mask of the sites that repeat an earlier one (+0 and -0 alike, as the
    sweep compares them)."""
    key = ((x + numpy.float32(0)).view(numpy.uint32).astype(numpy.uint64) << numpy.uint64(32)) | \
        (y + numpy.float32(0)).view(numpy.uint32).astype(numpy.uint64)
    _, first, inverse = numpy.unique(key, return_index=True, return_inverse=True)
    return first[inverse] != numpy.arange(len(x))


def _disk_extent(cx: Any, cy: Any, r: Any, bounds: Tuple[float, ...]) -> Tuple[Any, Any, Any, Any]:
    """The x and y ranges of each disk's part inside bounds, the sites'
    bounding box, where no site lies outside (an empty part gives an
    empty range): the far side of a large circle past the hull matters not."""
    bx0, by0, bx1, by1 = bounds

    def half_width(centre: Any, low: float, high: float) -> Any:
        # The disk's widest chord within the strip low..high of the other axis.
        nearest = numpy.clip(centre, low, high)
        with numpy.errstate(invalid="ignore"):
            return numpy.sqrt(numpy.maximum(r * r - (nearest - centre) ** 2, 0)) + \
                numpy.where(numpy.abs(nearest - centre) <= r, 0, -numpy.inf)

    wx = half_width(cy, by0, by1)
    wy = half_width(cx, bx0, bx1)
    low_x = numpy.maximum(cx - wx, bx0)
    high_x = numpy.minimum(cx + wx, bx1)
    low_y = numpy.maximum(cy - wy, by0)
    high_y = numpy.minimum(cy + wy, by1)
    empty = (low_x > high_x) | (low_y > high_y)
    return (numpy.where(empty, numpy.inf, low_x), numpy.where(empty, -numpy.inf, high_x),
            numpy.where(empty, numpy.inf, low_y), numpy.where(empty, -numpy.inf, high_y))


def hull_outside(hull: Any, window: Tuple[float, ...]) -> Any:
    """Points whose convex hull holds the part of the sites' hull outside
    the window: the hull's vertices outside it and where the hull's edges
    cross its sides, the crossings pushed outwards by their rounding."""
    if len(hull) < 3:
        return hull
    x0, y0, x1, y1 = window
    hx, hy = hull[:, 0], hull[:, 1]
    outside = (hx < x0) | (hx > x1) | (hy < y0) | (hy > y1)
    points = [hull[outside]]
    nx, ny = numpy.roll(hx, -1), numpy.roll(hy, -1)
    for bound, on_x in ((x0, True), (x1, True), (y0, False), (y1, False)):
        if not math.isfinite(bound):
            continue
        a, b = (hx, nx) if on_x else (hy, ny)
        c, d = (hy, ny) if on_x else (hx, nx)
        crossing = (a - bound) * (b - bound) < 0
        if not crossing.any():
            continue
        t = (bound - a[crossing]) / (b[crossing] - a[crossing])
        other = c[crossing] + t * (d[crossing] - c[crossing])
        # Both neighbours of the rounded crossing along the side: the true
        # one lies between them.
        step = numpy.where(c[crossing] == d[crossing], 0.0,
                           1e-12 * (numpy.abs(other) + numpy.abs(d[crossing] - c[crossing])))
        for value in (other - step, other + step):
            points.append(numpy.column_stack((numpy.full(len(value), bound), value)) if on_x
                          else numpy.column_stack((value, numpy.full(len(value), bound))))
    return numpy.concatenate(points)


def prove(x: Any, y: Any, indptr: Any, indices: Any, targets: Any, window: Tuple[float, ...],
          hull: Any, bounds: Tuple[float, ...]) -> Tuple[Any, Any, Any, Any]:
    """(proven, needed, irregular, far) for the window's sites targets (positions into x, y).

    x, y: the window's sites (float32); indptr, indices: their neighbours
    from the window's sweep; window: (xmin, ymin, xmax, ymax), infinite
    where open; hull: (h, 2) float64 vertices of the convex hull of all the
    sites; bounds: their bounding box. proven: bool per target. needed: (len(targets), 4) float64, for
    each target not proven the rectangle its circumdisks cover (infinite
    where a hull gap or a flat turn leaves it unknown). irregular: bool per
    target, rows whose fan is not locally Delaunay: only the sweep of every
    site can repeat those. far: (len(targets), 4), for hull sites not
    proven, the rectangle of the nearest hull points past their wedge
    (infinite where there are none, NaN for the proven).
    """
    count = len(targets)
    proven = numpy.zeros(count, dtype=bool)
    needed = numpy.full((count, 4), numpy.nan)
    irregular = numpy.zeros(count, dtype=bool)
    if count == 0:
        return proven, needed, irregular, needed.copy()
    xd, yd = x.astype(numpy.float64), y.astype(numpy.float64)
    starts, ends = indptr[targets].astype(numpy.int64), indptr[targets + 1].astype(numpy.int64)
    degree = ends - starts

    # Later copies have no neighbours and no cell, with every site as here:
    # all copies of a site are in every window that holds one of them.
    copies = later_copies(x, y)[targets]
    proven[copies & (degree == 0)] = True

    rows = numpy.nonzero(degree >= 2)[0]
    if len(rows) == 0:
        needed[~proven] = (-numpy.inf, -numpy.inf, numpy.inf, numpy.inf)
        return proven, needed, irregular, numpy.full((count, 4), numpy.nan)
    owner = numpy.repeat(rows, degree[rows])
    entry = _ranges(starts[rows], ends[rows])
    neighbour = indices[entry]
    site = targets[owner]
    sx, sy = xd[site], yd[site]
    dx, dy = xd[neighbour] - sx, yd[neighbour] - sy
    order = numpy.lexsort((numpy.arctan2(dy, dx), owner))
    owner, neighbour, dx, dy, sx, sy, site = (a[order] for a in (owner, neighbour, dx, dy, sx, sy, site))
    # The next neighbour counter-clockwise, cyclic within each row.
    m = len(owner)
    following = numpy.arange(1, m + 1)
    row_end = numpy.r_[owner[1:] != owner[:-1], True]
    row_first = numpy.r_[0, numpy.nonzero(row_end)[0][:-1] + 1]
    following[row_end] = row_first
    bx, by = dx[following], dy[following]
    nx, ny = xd[neighbour], yd[neighbour]
    turn = _cross_sign(sx, sy, nx, ny, nx[following], ny[following])
    dot = dx * bx + dy * by
    gap = (turn < 0) | ((turn == 0) & (dot < 0))
    flat = (turn == 0) & (dot >= 0)

    left, right = dx * by, dy * bx
    cross = left - right
    bounded = (turn > 0) & (cross > _TURN_FLOOR * numpy.sqrt((dx * dx + dy * dy) * (bx * bx + by * by)))
    weak = (turn > 0) & ~bounded
    a2, b2 = dx * dx + dy * dy, bx * bx + by * by
    with numpy.errstate(divide="ignore", invalid="ignore"):
        ux = (by * a2 - dy * b2) / (2 * cross)
        uy = (dx * b2 - bx * a2) / (2 * cross)
    radius = numpy.hypot(ux, uy)
    slack = _DISK_SLACK * (radius + numpy.sqrt(a2) + numpy.sqrt(b2)) + \
        1e-15 * (numpy.abs(sx) + numpy.abs(sy) + radius)
    reach = radius + slack
    low_x, high_x, low_y, high_y = _disk_extent(sx + ux, sy + uy, reach, bounds)
    x0, y0, x1, y1 = window
    inside = (low_x >= x0) & (high_x <= x1) & (low_y >= y0) & (high_y <= y1)
    disk_ok = ~bounded | inside

    # A thin triangle's circle (near the hull, centred far outside it) is
    # where the float sweep decides by rounding, among circle events that
    # come after every site and in an order that far sites take part in:
    # windows, even a strip along the whole side of the hull, were seen to
    # decide such rows otherwise than the sweep of every site. Only that
    # sweep can repeat them.
    thin = bounded & (cross < _WELL_SHAPED * numpy.sqrt((dx * dx + dy * dy) * (bx * bx + by * by)))
    suspect = numpy.zeros(count, dtype=bool)
    numpy.logical_or.at(suspect, owner, thin)

    # Per row: every disk inside, no flat or weak turn, at most one gap.
    bad = numpy.zeros(count, dtype=bool)
    numpy.logical_or.at(bad, owner, ~disk_ok | flat | weak)
    gaps = numpy.zeros(count, dtype=numpy.int64)
    numpy.add.at(gaps, owner, gap.astype(numpy.int64))
    bad |= gaps > 1

    # A hull gap: every hull vertex in the closed wedge from b round to a.
    hull_ok = numpy.ones(count, dtype=bool)
    outside_hull = hull_outside(hull, window)
    far = numpy.empty((count, 4))
    far[:, 0:2] = numpy.inf
    far[:, 2:4] = -numpy.inf
    for k in numpy.nonzero(gap)[0]:
        t = owner[k]
        if gaps[t] > 1:
            continue
        hx, hy = outside_hull[:, 0], outside_hull[:, 1]
        if len(hx) == 0:
            continue
        ox = numpy.full(len(hx), sx[k])
        oy = numpy.full(len(hx), sy[k])
        # a and b as the sites' own coordinates, so that the test is exact.
        ax = numpy.full(len(hx), xd[neighbour[k]])
        ay = numpy.full(len(hx), yd[neighbour[k]])
        cx = numpy.full(len(hx), xd[neighbour[following[k]]])
        cy = numpy.full(len(hx), yd[neighbour[following[k]]])
        after_b = _cross_sign(ox, oy, cx, cy, hx, hy) >= 0
        before_a = _cross_sign(ox, oy, hx, hy, ax, ay) >= 0
        outside = ~(after_b & before_a)
        hull_ok[t] = not outside.any()
        if outside.any():
            # The nearest hull points past the wedge: the hull neighbours
            # the window lacked, for a hull site.
            ex, ey = hx[outside], hy[outside]
            nearest = numpy.argsort(numpy.hypot(ex - sx[k], ey - sy[k]))[:2]
            far[t, 0:2] = numpy.minimum(far[t, 0:2], (ex[nearest].min(), ey[nearest].min()))
            far[t, 2:4] = numpy.maximum(far[t, 2:4], (ex[nearest].max(), ey[nearest].max()))
    final = ~bad & hull_ok & ~suspect
    irregular = suspect
    final[degree < 2] = False
    proven |= final

    # What the others need: the rectangle of their circumdisks, unbounded
    # where a flat turn, an open side or two leave it unknown.
    rect = numpy.empty((count, 4))
    rect[:, 0:2] = numpy.inf
    rect[:, 2:4] = -numpy.inf
    numpy.minimum.at(rect[:, 0], owner, numpy.where(bounded, low_x, numpy.inf))
    numpy.minimum.at(rect[:, 1], owner, numpy.where(bounded, low_y, numpy.inf))
    numpy.maximum.at(rect[:, 2], owner, numpy.where(bounded, high_x, -numpy.inf))
    numpy.maximum.at(rect[:, 3], owner, numpy.where(bounded, high_y, -numpy.inf))
    unknown = numpy.zeros(count, dtype=bool)
    numpy.logical_or.at(unknown, owner, flat | weak)
    unknown |= (degree < 2) | (gaps > 1)
    # Past a wedge, the window grows to the nearest hull points there.
    known_far = numpy.all(numpy.isfinite(far), axis=1)
    unknown |= ~hull_ok & ~known_far
    rect[unknown] = (-numpy.inf, -numpy.inf, numpy.inf, numpy.inf)
    needed[~proven] = rect[~proven]
    far[proven] = numpy.nan
    return proven, needed, irregular, far


def _ranges(starts: Any, ends: Any) -> Any:
    """The concatenation of arange(s, e) for each pair, without a loop."""
    lengths = ends - starts
    total = int(lengths.sum())
    steps = numpy.ones(total, dtype=numpy.int64)
    heads = numpy.cumsum(lengths)[:-1]
    steps[0] = starts[0]
    steps[heads] = starts[1:] - ends[:-1] + 1
    return numpy.cumsum(steps)
