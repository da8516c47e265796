"""The package's functions; voronoi/__init__.py exports them."""

from typing import TYPE_CHECKING, Any, Dict, Iterable, List, Sequence, Tuple, Union, overload

from . import _convert, _graph, _graph_library, _output
from ._library import load
from ._sites import Sites, bind

if TYPE_CHECKING:
    import numpy

MAX_SITES = _convert.MAX_SITES

Segment = Tuple[float, float, float, float]
# A (k, 4) float32 NumPy array, or a list of Segment tuples.
Segments = Union["numpy.ndarray", List[Segment]]

_loaded: Dict[str, Any] = {}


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


_SEGMENTS_OPTIONS = {"allow_nonfinite": False, "as_list": False}


@overload
def segments(points: Any, box: Sequence[Any], min_distance: float = 0.0, *,
             allow_nonfinite: bool = False, as_list: bool = False) -> Segments: ...
@overload
def segments(xs: Iterable[Any], ys: Iterable[Any], box: Sequence[Any], min_distance: float = 0.0, *,
             allow_nonfinite: bool = False, as_list: bool = False) -> Segments: ...
def segments(*args: Any, **kwargs: Any) -> Segments:
    """segments(points, box, min_distance=0.0, *, allow_nonfinite=False, as_list=False)
    segments(xs, ys, box, min_distance=0.0, *, allow_nonfinite=False, as_list=False)

    The Voronoi edges of the sites clipped to box.

    The sites: points, an (n, 2) array or a sequence of (x, y) pairs (as
    scipy.spatial and d3-delaunay take them), or xs and ys, two sequences
    of numbers of equal length (lists, array('f'), NumPy arrays). box:
    (xmin, ymin, xmax, ymax) with xmin < xmax and ymin < ymax; note that the
    C function and voronoi-cli take the x range and then the y range
    instead. The edge of two sites closer together than min_distance is
    left out.

    Returns a (k, 4) float32 NumPy array, one row (x1, y1, x2, y2) per
    segment, newest first, duplicates and zero-length segments included
    (see the module's documentation); a list of tuples without NumPy or
    with as_list=True.

    Raises ValueError for mismatched lengths, a box out of order or not
    finite, and NaN or infinite site coordinates (unless allow_nonfinite);
    TypeError for values that are not numbers.
    """
    sites, a = bind("segments", args, kwargs, True, _SEGMENTS_OPTIONS)
    return _run(sites, a["box"], a["min_distance"], a["allow_nonfinite"], a["as_list"])


def segments_from_points(points: Any, box: Sequence[Any], min_distance: float = 0.0,
                         *, allow_nonfinite: bool = False, as_list: bool = False) -> Segments:
    """segments(points, box, ...): the sites as an (n, 2) array or a
    sequence of (x, y) pairs. Kept for older code; segments takes them too."""
    sites, a = bind("segments_from_points", (points, box, min_distance),
                    {"allow_nonfinite": allow_nonfinite, "as_list": as_list}, True,
                    _SEGMENTS_OPTIONS, points_only=True)
    return _run(sites, a["box"], a["min_distance"], a["allow_nonfinite"], a["as_list"])


def _distance(min_distance: Any) -> float:
    distance = _convert.number(min_distance, "min_distance")
    if distance != distance:
        raise ValueError("min_distance is NaN")
    return distance


def _run(sites: Sites, box: Sequence[Any], min_distance: Any, allow_nonfinite: bool,
         as_list: bool) -> Segments:
    xmin, ymin, xmax, ymax = _convert.box(box)
    distance = _distance(min_distance)
    if not allow_nonfinite:
        sites.require_finite()
    function = _function()
    n = sites.count
    room = _output.capacity(n)
    columns: Union[_output.ListColumns, _output.ArrayColumns]
    if as_list or not has_numpy():
        columns = _output.ListColumns(room)
    else:
        columns = _output.ArrayColumns(room)
    k = function(n, xmin, xmax, ymin, ymax, distance, sites.x.pointer, sites.y.pointer, *columns.pointers)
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


def _graph_sites(function: str, args: Tuple[Any, ...], kwargs: Dict[str, Any], with_box: bool,
                 keywords: Dict[str, Any]) -> Tuple[Sites, Dict[str, Any]]:
    sites, a = bind(function, args, kwargs, with_box, keywords)
    if not a["allow_nonfinite"]:
        sites.require_finite()
    return sites, a


_EDGES_OPTIONS = {"allow_nonfinite": False}
_CSR_OPTIONS = {"csr": False, "allow_nonfinite": False}


@overload
def edges(points: Any, box: Sequence[Any], min_distance: float = 0.0, *,
          allow_nonfinite: bool = False) -> Tuple[Any, Any]: ...
@overload
def edges(xs: Iterable[Any], ys: Iterable[Any], box: Sequence[Any], min_distance: float = 0.0, *,
          allow_nonfinite: bool = False) -> Tuple[Any, Any]: ...
def edges(*args: Any, **kwargs: Any) -> Tuple[Any, Any]:
    """edges(points, box, min_distance=0.0, *, allow_nonfinite=False)
    edges(xs, ys, box, min_distance=0.0, *, allow_nonfinite=False)

    The segments of segments(), with their sites, as NumPy arrays; the
    sites and the other arguments as segments() takes them.

    Returns (segments, ridge_points): segments a (k, 4) float32 array of
    x1, y1, x2, y2 rows in the library's order, the same bits as
    segments(); ridge_points a (k, 2) int32 array (scipy.spatial.Voronoi's
    name): row j holds the indices of the two sites whose bisector segment
    j lies on. Of the two, the site with the smaller y comes first (the
    smaller x when the y are equal, as 32-bit floats); this is not the
    smaller index, which comes second about as often. A repeated site is
    named by its first copy. Raises like segments().
    """
    sites, a = _graph_sites("edges", args, kwargs, True, _EDGES_OPTIONS)
    return _graph.edges(_graph_functions(), sites.x, sites.y, _convert.box(a["box"]),
                        _distance(a["min_distance"]))


@overload
def cells(points: Any, box: Sequence[Any], min_distance: float = 0.0, *, csr: bool = False,
          allow_nonfinite: bool = False) -> Any: ...
@overload
def cells(xs: Iterable[Any], ys: Iterable[Any], box: Sequence[Any], min_distance: float = 0.0, *,
          csr: bool = False, allow_nonfinite: bool = False) -> Any: ...
def cells(*args: Any, **kwargs: Any) -> Any:
    """cells(points, box, min_distance=0.0, *, csr=False, allow_nonfinite=False)
    cells(xs, ys, box, min_distance=0.0, *, csr=False, allow_nonfinite=False)

    Every site's cell clipped to box, as a convex counter-clockwise
    polygon, from the neighbours the sweep found, in double precision; the
    sites and the other arguments as segments() takes them.

    Returns a list with one (m, 2) float64 array per site (m = 0 for an
    empty cell: a repeated site's later copies, cells outside the box, and
    with allow_nonfinite=True NaN or infinite sites). With csr=True returns
    (offsets, vertices) instead: cell i is vertices[offsets[i]:offsets[i + 1]].
    Two sites closer than min_distance are not cut by each other, so their
    cells overlap. Raises like segments().
    """
    sites, a = _graph_sites("cells", args, kwargs, True, _CSR_OPTIONS)
    offsets, vertices = _graph.cells(_graph_functions(), sites.x, sites.y, _convert.box(a["box"]),
                                     _distance(a["min_distance"]))
    if a["csr"]:
        return offsets, vertices
    return [vertices[offsets[i]:offsets[i + 1]] for i in range(sites.count)]


@overload
def neighbours(points: Any, min_distance: float = 0.0, *, csr: bool = False,
               allow_nonfinite: bool = False) -> Any: ...
@overload
def neighbours(xs: Iterable[Any], ys: Iterable[Any], min_distance: float = 0.0, *, csr: bool = False,
               allow_nonfinite: bool = False) -> Any: ...
def neighbours(*args: Any, **kwargs: Any) -> Any:
    """neighbours(points, min_distance=0.0, *, csr=False, allow_nonfinite=False)
    neighbours(xs, ys, min_distance=0.0, *, csr=False, allow_nonfinite=False)

    Every site's neighbours: its Delaunay neighbours as the sweep found
    them, whatever the box, sorted, each once, symmetric; the sites as
    segments() takes them. Pairs closer than min_distance, later copies of
    repeated sites and (with allow_nonfinite=True) NaN or infinite sites
    have none.

    Where four or more sites lie on one circle (a grid, say), the sweep
    also pairs sites across that circle whose common Voronoi edge has zero
    length: on a 28 x 27 grid of integers 2159 pairs, of which 1457 have an
    edge of non-zero length, as many as scipy.spatial.Voronoi has ridges.
    To keep only the pairs with an edge of non-zero length, take them from
    edges(), with a box large enough to hold the diagram's vertices (the
    pairs whose edge lies outside the box are dropped too):

        segments, pairs = voronoi.edges(points, box)
        long = (segments[:, 0] != segments[:, 2]) | (segments[:, 1] != segments[:, 3])
        pairs = numpy.unique(numpy.sort(pairs[long], axis=1), axis=0)

    Returns a list with one int32 array per site; with csr=True returns
    (indptr, indices) as scipy.spatial.Delaunay.vertex_neighbor_vertices
    does: site i's neighbours are indices[indptr[i]:indptr[i + 1]].
    """
    sites, a = _graph_sites("neighbours", args, kwargs, False, _CSR_OPTIONS)
    indptr, indices = _graph.neighbours(_graph_functions(), sites.x, sites.y,
                                        _distance(a["min_distance"]))
    if a["csr"]:
        return indptr, indices
    return [indices[indptr[i]:indptr[i + 1]] for i in range(sites.count)]
