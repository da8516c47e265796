"""Voronoi diagrams of points in the plane, through the voronoi library.

    >>> import voronoi
    >>> s = voronoi.segments([0, 4, 2], [0, 0, 3], box=(-10, -10, 10, 10))
    >>> s.shape, s.dtype                       # with NumPy installed
    ((3, 4), dtype('float32'))

segments(points, box) and segments(xs, ys, box) return the Voronoi edges
of the sites clipped to box = (xmin, ymin, xmax, ymax), one row
(x1, y1, x2, y2) per segment. Every function takes the sites either way:
points as an (n, 2) array or a sequence of (x, y) pairs (as scipy.spatial
and d3-delaunay take them), or xs and ys as two sequences of numbers. With NumPy installed the result is a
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
int32 array of the two sites of each segment (the site with the smaller y
first, then the smaller x; not the smaller index); cells(...) each site's
cell clipped to the box; neighbours(...) each site's Delaunay neighbours,
pairs whose common edge has zero length included (see its documentation).

Diagram(points, box) is the diagram as a planar graph, with NumPy arrays
named as in scipy.spatial: vertices, ridge_points, ridge_vertices, regions,
point_region, the Delaunay triangles and the convex hull, each cell's area
and centroid, and find(queries) for the nearest site. relax(points, box,
iterations) moves the sites by Lloyd relaxation.
"""

from ._api import (
    MAX_SITES,
    Segment,
    cells,
    edges,
    has_numpy,
    load_graph_library,
    load_library,
    neighbours,
    segments,
    segments_from_points,
)
from ._diagram import Diagram, relax
from ._graph_library import GRAPH_ENV_VARIABLE
from ._library import ENV_VARIABLE, LibraryNotFoundError
from ._plot import plot
from ._version import __version__

__all__ = [
    "segments",
    "segments_from_points",
    "plot",
    "edges",
    "cells",
    "neighbours",
    "Diagram",
    "relax",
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
