"""Voronoi diagrams of points in the plane, through the voronoi library.

segments(xs, ys, box, min_distance=0.0) and
segments_from_points(points, box, min_distance=0.0) return the Voronoi
edges of the sites, clipped to box = (xmin, ymin, xmax, ymax), as a list of
(x1, y1, x2, y2) tuples in the library's order (most recently found first).
Coordinates are rounded to 32-bit floats on the way in, as the library
takes them.

Through the graph library (libvoronoi_graph), with NumPy:
edges(...) gives the same segments as a (k, 4) float32 array and
ridge_points, a (k, 2) int32 array of the two sites of each segment;
cells(...) each site's cell clipped to the box; neighbours(...) each
site's neighbours.
"""

import array

from . import _convert, _graph, _graph_library
from ._graph_library import GRAPH_ENV_VARIABLE
from ._library import ENV_VARIABLE, LibraryNotFoundError, load

__all__ = [
    "segments",
    "segments_from_points",
    "edges",
    "cells",
    "neighbours",
    "load_library",
    "load_graph_library",
    "GRAPH_ENV_VARIABLE",
    "LibraryNotFoundError",
    "ENV_VARIABLE",
    "MAX_SITES",
]
__version__ = "1.0.0"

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


def load_graph_library(path=None):
    """Loads the graph library now (from path, if given) and keeps it for
    later calls. Raises LibraryNotFoundError when it cannot."""
    _loaded["graph"] = _graph_library.load(path)
    return _loaded["graph"]


def _graph_functions():
    functions = _loaded.get("graph")
    return functions if functions is not None else load_graph_library()


def edges(xs, ys, box, min_distance=0.0):
    """The segments of segments(), with their sites, as NumPy arrays.

    Returns (segments, ridge_points): segments a (k, 4) float32 array of
    x1, y1, x2, y2 rows in the library's order, the same bits as
    segments(); ridge_points a (k, 2) int32 array: row j holds the indices
    of the two sites whose bisector segment j lies on, the lower site first
    (scipy.spatial.Voronoi's name). A repeated site is named by its first
    copy.
    """
    site_x, site_y = _graph.sites(xs, ys)
    return _graph.edges(_graph_functions(), site_x, site_y, _convert.box(box),
                        _convert.number(min_distance, "min_distance"))


def cells(xs, ys, box, min_distance=0.0, csr=False):
    """Every site's cell clipped to box, as a convex counter-clockwise
    polygon, from the neighbours the sweep found, in double precision.

    Returns a list with one (m, 2) float64 array per site (m = 0 for an
    empty cell: a repeated site's later copies, NaN or infinite sites,
    cells outside the box). With csr=True returns (offsets, vertices)
    instead: cell i is vertices[offsets[i]:offsets[i + 1]]. Two sites closer
    than min_distance are not cut by each other, so their cells overlap.
    """
    site_x, site_y = _graph.sites(xs, ys)
    offsets, vertices = _graph.cells(_graph_functions(), site_x, site_y, _convert.box(box),
                                     _convert.number(min_distance, "min_distance"))
    if csr:
        return offsets, vertices
    return [vertices[offsets[i]:offsets[i + 1]] for i in range(site_x.count)]


def neighbours(xs, ys, min_distance=0.0, csr=False):
    """Every site's neighbours: the sites whose half-planes make its cell
    (the Delaunay neighbours the sweep found, whatever the box), sorted,
    each once, symmetric. Pairs closer than min_distance, NaN or infinite
    sites and later copies of repeated sites have none.

    Returns a list with one int32 array per site; with csr=True returns
    (indptr, indices) as scipy.spatial.Delaunay.vertex_neighbor_vertices
    does: site i's neighbours are indices[indptr[i]:indptr[i + 1]].
    """
    site_x, site_y = _graph.sites(xs, ys)
    indptr, indices = _graph.neighbours(_graph_functions(), site_x, site_y,
                                        _convert.number(min_distance, "min_distance"))
    if csr:
        return indptr, indices
    return [indices[indptr[i]:indptr[i + 1]] for i in range(site_x.count)]
