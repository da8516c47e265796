"""The libraries' bounds on their outputs for n sites: the macros
VORONOI_MAX_SEGMENTS of include/voronoi.h and VORONOI_GRAPH_MAX_NEIGHBOURS
and VORONOI_GRAPH_MAX_CELL_VERTICES of include/voronoi_graph.h, as
(fewest sites, per site, less) in max(0, per site * n - less) for n >= fewest
(a test of the library's build checks that these are the headers')."""

SEGMENTS = (2, 4, 5)
NEIGHBOURS = (2, 6, 6)
CELL_VERTICES = (1, 10, 6)


def _bound(form: tuple, n: int) -> int:
    fewest, per_site, less = form
    return per_site * n - less if n >= fewest else 0


def max_segments(n: int) -> int:
    return _bound(SEGMENTS, n)


def max_neighbours(n: int) -> int:
    return _bound(NEIGHBOURS, n)


def max_cell_vertices(n: int) -> int:
    return _bound(CELL_VERTICES, n)


# The largest site count whose segment bound fits the library's 32-bit result.
MAX_SITES = (2**31 - 1 + SEGMENTS[2]) // SEGMENTS[1]
