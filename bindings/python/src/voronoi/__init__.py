"""Voronoi diagrams of points in the plane, through the voronoi library.

    >>> import voronoi
    >>> s = voronoi.segments([0, 4, 2], [0, 0, 3], box=(-10, -10, 10, 10))
    >>> s.shape, s.dtype                       # with NumPy installed
    ((3, 4), dtype('float32'))

segments(xs, ys, box) and segments_from_points(points, box) return the
Voronoi edges of the sites clipped to box = (xmin, ymin, xmax, ymax), one
row (x1, y1, x2, y2) per segment. With NumPy installed the result is a
(k, 4) float32 array that the library wrote itself; without NumPy, or with
as_list=True, it is a list of (x1, y1, x2, y2) tuples of Python floats.

What the segments are:

- Order: the library's, the most recently found segment first.
- Duplicates: an edge that no sweep event closes (for example the one edge
  of two sites) comes once for each of its two sides, so the same segment
  can appear twice; zero-length segments are reported too.
- Ends: each segment is computed from its own bisector and clipped, so the
  ends of the edges that meet at a Voronoi vertex agree only to about the
  float precision, not bit for bit. Join them with a tolerance.
- Numbers: coordinates are rounded to 32-bit floats on the way in, as the
  library takes them. NaN and infinite site coordinates raise ValueError
  unless allow_nonfinite=True.

plot(ax, segments, sites) draws a result on a matplotlib axis.

Through the graph library (libvoronoi_graph), with NumPy: edges(...) gives
the same segments as a (k, 4) float32 array and ridge_points, a (k, 2)
int32 array of the two sites of each segment; cells(...) each site's cell
clipped to the box; neighbours(...) each site's neighbours.
"""

from typing import TYPE_CHECKING, Any, Dict, Iterable, List, Sequence, Tuple, Union

from . import _convert, _graph, _graph_library, _output
from ._graph_library import GRAPH_ENV_VARIABLE
from ._library import ENV_VARIABLE, LibraryNotFoundError, load
from ._plot import plot
from ._version import __version__

if TYPE_CHECKING:
    import numpy

__all__ = [
    "segments",
    "segments_from_points",
    "plot",
    "edges",
    "cells",
    "neighbours",
    "load_library",
    "load_graph_library",
    "GRAPH_ENV_VARIABLE",
    "has_numpy",
    "LibraryNotFoundError",
    "ENV_VARIABLE",
    "MAX_SITES",
    "Segment",
    "__version__",
]

MAX_SITES = _convert.MAX_SITES

Segment = Tuple[float, float, float, float]
# A (k, 4) float32 NumPy array, or a list of Segment tuples.
Segments = Union["numpy.ndarray", List[Segment]]

_loaded = {}


def has_numpy() -> bool:
    """Whether results come as NumPy arrays (NumPy is installed)."""
    return _convert.numpy is not None


def load_library(path: Any = None) -> Any:
    """Loads the shared library now (from path, if given) and keeps it for
    later calls. Raises LibraryNotFoundError when it cannot."""
    _loaded["voronoi"] = load(path)
    return _loaded["voronoi"]


def _function() -> Any:
    function = _loaded.get("voronoi")
    return function if function is not None else load_library()


def segments(xs: Iterable[Any], ys: Iterable[Any], box: Sequence[Any], min_distance: float = 0.0,
             *, allow_nonfinite: bool = False, as_list: bool = False) -> Segments:
    """The Voronoi edges of the sites (xs[i], ys[i]) clipped to box.

    xs, ys: sequences of numbers of equal length (lists, array('f'), NumPy
    arrays). box: (xmin, ymin, xmax, ymax) with xmin < xmax and
    ymin < ymax; note that the C function and voronoi-cli take the x range
    and then the y range instead. The edge of two sites closer together
    than min_distance is left out.

    Returns a (k, 4) float32 NumPy array, one row (x1, y1, x2, y2) per
    segment, newest first, duplicates and zero-length segments included
    (see the module's documentation); a list of tuples without NumPy or
    with as_list=True.

    Raises ValueError for mismatched lengths, a box out of order or not
    finite, and NaN or infinite site coordinates (unless allow_nonfinite);
    TypeError for values that are not numbers.
    """
    site_x, site_y = _convert.sites(xs, ys)
    return _run(site_x, site_y, ("xs", "ys"), box, min_distance, allow_nonfinite, as_list)


def segments_from_points(points: Any, box: Sequence[Any], min_distance: float = 0.0,
                         *, allow_nonfinite: bool = False, as_list: bool = False) -> Segments:
    """Like segments, with the sites given as a sequence of (x, y) pairs or
    an (n, 2) array, as scipy.spatial takes them."""
    site_x, site_y = _convert.points(points)
    return _run(site_x, site_y, ("points x", "points y"), box, min_distance, allow_nonfinite, as_list)


def _run(site_x: "_convert.FloatArray", site_y: "_convert.FloatArray", names: Tuple[str, str],
         box: Sequence[Any], min_distance: float, allow_nonfinite: bool, as_list: bool) -> Segments:
    xmin, ymin, xmax, ymax = _convert.box(box)
    distance = _convert.number(min_distance, "min_distance")
    if distance != distance:
        raise ValueError("min_distance is NaN")
    if not allow_nonfinite:
        _convert.require_finite(site_x, names[0])
        _convert.require_finite(site_y, names[1])
    function = _function()
    n = site_x.count
    room = _output.capacity(n)
    columns: Union[_output.ListColumns, _output.ArrayColumns]
    if as_list or not has_numpy():
        columns = _output.ListColumns(room)
    else:
        columns = _output.ArrayColumns(room)
    k = function(n, xmin, xmax, ymin, ymax, distance, site_x.pointer, site_y.pointer, *columns.pointers)
    return columns.result(max(0, k))


_graph_loaded: Dict[str, "_graph_library.GraphFunctions"] = {}


def load_graph_library(path: Any = None) -> Any:
    """Loads the graph library now (from path, if given) and keeps it for
    later calls. Raises LibraryNotFoundError when it cannot."""
    _graph_loaded["graph"] = _graph_library.load(path)
    return _graph_loaded["graph"]


def _graph_functions() -> Any:
    functions = _graph_loaded.get("graph")
    return functions if functions is not None else load_graph_library()


def _graph_sites(xs: Iterable[Any], ys: Iterable[Any], allow_nonfinite: bool
                 ) -> Tuple["_convert.FloatArray", "_convert.FloatArray"]:
    site_x, site_y = _convert.sites(xs, ys)
    if not allow_nonfinite:
        _convert.require_finite(site_x, "xs")
        _convert.require_finite(site_y, "ys")
    return site_x, site_y


def _distance(min_distance: float) -> float:
    distance = _convert.number(min_distance, "min_distance")
    if distance != distance:
        raise ValueError("min_distance is NaN")
    return distance


def edges(xs: Iterable[Any], ys: Iterable[Any], box: Sequence[Any], min_distance: float = 0.0,
          *, allow_nonfinite: bool = False) -> Tuple[Any, Any]:
    """The segments of segments(), with their sites, as NumPy arrays.

    Returns (segments, ridge_points): segments a (k, 4) float32 array of
    x1, y1, x2, y2 rows in the library's order, the same bits as
    segments(); ridge_points a (k, 2) int32 array: row j holds the indices
    of the two sites whose bisector segment j lies on, the lower site first
    (scipy.spatial.Voronoi's name). A repeated site is named by its first
    copy. Raises like segments().
    """
    site_x, site_y = _graph_sites(xs, ys, allow_nonfinite)
    return _graph.edges(_graph_functions(), site_x, site_y, _convert.box(box),
                        _distance(min_distance))


def cells(xs: Iterable[Any], ys: Iterable[Any], box: Sequence[Any], min_distance: float = 0.0,
          *, csr: bool = False, allow_nonfinite: bool = False) -> Any:
    """Every site's cell clipped to box, as a convex counter-clockwise
    polygon, from the neighbours the sweep found, in double precision.

    Returns a list with one (m, 2) float64 array per site (m = 0 for an
    empty cell: a repeated site's later copies, cells outside the box, and
    with allow_nonfinite=True NaN or infinite sites). With csr=True returns
    (offsets, vertices) instead: cell i is vertices[offsets[i]:offsets[i + 1]].
    Two sites closer than min_distance are not cut by each other, so their
    cells overlap. Raises like segments().
    """
    site_x, site_y = _graph_sites(xs, ys, allow_nonfinite)
    offsets, vertices = _graph.cells(_graph_functions(), site_x, site_y, _convert.box(box),
                                     _distance(min_distance))
    if csr:
        return offsets, vertices
    return [vertices[offsets[i]:offsets[i + 1]] for i in range(site_x.count)]


def neighbours(xs: Iterable[Any], ys: Iterable[Any], min_distance: float = 0.0,
               *, csr: bool = False, allow_nonfinite: bool = False) -> Any:
    """Every site's neighbours: the sites whose half-planes make its cell
    (the Delaunay neighbours the sweep found, whatever the box), sorted,
    each once, symmetric. Pairs closer than min_distance, later copies of
    repeated sites and (with allow_nonfinite=True) NaN or infinite sites
    have none.

    Returns a list with one int32 array per site; with csr=True returns
    (indptr, indices) as scipy.spatial.Delaunay.vertex_neighbor_vertices
    does: site i's neighbours are indices[indptr[i]:indptr[i + 1]].
    """
    site_x, site_y = _graph_sites(xs, ys, allow_nonfinite)
    indptr, indices = _graph.neighbours(_graph_functions(), site_x, site_y,
                                        _distance(min_distance))
    if csr:
        return indptr, indices
    return [indices[indptr[i]:indptr[i + 1]] for i in range(site_x.count)]
