"""The convex hull of many points, as the few vertices voronoi.dask tests
hull sites against: the points that no octagon of extreme points can hide
are kept, and Andrew's monotone chain runs on those."""

from fractions import Fraction
from typing import Any

import numpy


def _turn(o: Any, a: Any, b: Any) -> int:
    """Sign of (a - o) x (b - o), exactly."""
    ox, oy = Fraction(float(o[0])), Fraction(float(o[1]))
    value = (Fraction(float(a[0])) - ox) * (Fraction(float(b[1])) - oy) - \
        (Fraction(float(a[1])) - oy) * (Fraction(float(b[0])) - ox)
    return (value > 0) - (value < 0)


def _chain(points: Any) -> Any:
    """Counter-clockwise hull vertices of a few points, without points on
    its edges."""
    if len(points) < 3:
        return points
    hull: list = []
    for sweep in (points, points[::-1]):
        start = len(hull)
        for p in sweep:
            while len(hull) >= start + 2 and _turn(hull[-2], hull[-1], p) <= 0:
                hull.pop()
            hull.append(p)
        hull.pop()
    return numpy.array(hull, dtype=numpy.float64).reshape(-1, 2)


def hull_vertices(xy: Any) -> Any:
    """(h, 2) float64: the vertices of the convex hull of the finite (m, 2)
    points xy, counter-clockwise (fewer than three for degenerate input)."""
    points = numpy.unique(numpy.asarray(xy, dtype=numpy.float64).reshape(-1, 2), axis=0)
    if len(points) > 64:
        # A point strictly inside the octagon of the extremes in eight
        # directions is no hull vertex; rounding only keeps a few too many.
        x, y = points[:, 0], points[:, 1]
        keys = (x, y, x + y, x - y)
        extremes = set()
        for key in keys:
            extremes.add(int(numpy.argmin(key)))
            extremes.add(int(numpy.argmax(key)))
        octagon = _chain(points[sorted(extremes, key=lambda k: (points[k, 0], points[k, 1]))])
        if len(octagon) >= 3:
            keep = numpy.zeros(len(points), dtype=bool)
            for k in range(len(octagon)):
                ax, ay = octagon[k]
                bx, by = octagon[(k + 1) % len(octagon)]
                left, right = (bx - ax) * (y - ay), (by - ay) * (x - ax)
                # Outside or too near the edge to tell: kept.
                keep |= left - right <= 1e-12 * (numpy.abs(left) + numpy.abs(right))
            for k in extremes:
                keep[k] = True
            points = points[keep]
    return _chain(points)
