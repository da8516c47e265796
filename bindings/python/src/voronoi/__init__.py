"""Voronoi diagrams of points in the plane, through the voronoi library.

segments(xs, ys, box, min_distance=0.0) and
segments_from_points(points, box, min_distance=0.0) return the Voronoi
edges of the sites, clipped to box = (xmin, ymin, xmax, ymax), as a list of
(x1, y1, x2, y2) tuples in the library's order (most recently found first).
Coordinates are rounded to 32-bit floats on the way in, as the library
takes them.
"""

import array

from . import _convert
from ._library import ENV_VARIABLE, LibraryNotFoundError, load
from ._version import __version__

__all__ = [
    "segments",
    "segments_from_points",
    "load_library",
    "LibraryNotFoundError",
    "ENV_VARIABLE",
    "MAX_SITES",
]

MAX_SITES = _convert.MAX_SITES

_loaded = {}


def load_library(path=None):
    """Loads the shared library now (from path, if given) and keeps it for
    later calls. Raises LibraryNotFoundError when it cannot."""
    _loaded["voronoi"] = load(path)
    return _loaded["voronoi"]


def _function():
    function = _loaded.get("voronoi")
    return function if function is not None else load_library()


def segments(xs, ys, box, min_distance=0.0):
    """The Voronoi edges of the sites (xs[i], ys[i]) clipped to box.

    xs and ys: sequences of numbers of equal length (lists, array('f'),
    NumPy arrays). box: (xmin, ymin, xmax, ymax). The edge of two sites
    closer together than min_distance is left out.
    """
    site_x = _convert.floats(xs, "xs")
    site_y = _convert.floats(ys, "ys")
    if site_x.count != site_y.count:
        raise ValueError(
            "xs and ys must have the same length: xs has %d values, ys has %d"
            % (site_x.count, site_y.count)
        )
    return _run(site_x, site_y, _convert.box(box), _convert.number(min_distance, "min_distance"))


def segments_from_points(points, box, min_distance=0.0):
    """Like segments, with the sites given as a sequence of (x, y) pairs
    (or a NumPy array of shape (n, 2))."""
    site_x, site_y = _convert.points(points)
    return _run(site_x, site_y, _convert.box(box), _convert.number(min_distance, "min_distance"))


def _run(site_x, site_y, box, min_distance):
    function = _function()
    n = site_x.count
    # The library takes no capacity: room for its bound of 4n - 5.
    room = max(0, 4 * n - 5)
    out = [_convert.float_buffer(array.array("f", bytes(4 * room))) for _ in range(4)]
    xmin, ymin, xmax, ymax = box
    k = function(n, xmin, xmax, ymin, ymax, min_distance, site_x.pointer, site_y.pointer,
                 *(o.pointer for o in out))
    if k <= 0:
        return []
    x1, y1, x2, y2 = (o.values[:k].tolist() for o in out)
    return list(zip(x1, y1, x2, y2))
