"""Tiles and windows for voronoi.dask: which tile owns a site, which sites
a window holds, and the tasks that run on the workers (plain functions of
NumPy arrays, so that any Dask scheduler can ship them)."""

import math
from typing import Any, Dict, List, Optional, Sequence, Tuple

import numpy

from . import _api, _window_proof

Rect = Tuple[float, float, float, float]
OPEN: Rect = (-math.inf, -math.inf, math.inf, math.inf)


class Tiling:
    """kx by ky tiles over the sites' bounding box. A site belongs to the
    tile floor((x - xmin) / width) (clamped), so a site on a border goes to
    the tile above it and every site to exactly one tile."""

    def __init__(self, bounds: Rect, tiles: Tuple[int, int]) -> None:
        self.bounds = bounds
        self.kx, self.ky = tiles
        xmin, ymin, xmax, ymax = bounds
        self.width = (xmax - xmin) / self.kx
        self.height = (ymax - ymin) / self.ky

    @property
    def count(self) -> int:
        return self.kx * self.ky

    def owners(self, x: Any, y: Any) -> Any:
        xmin, ymin = self.bounds[0], self.bounds[1]
        ix = _slot(x, xmin, self.width, self.kx)
        iy = _slot(y, ymin, self.height, self.ky)
        return (iy * self.kx + ix).astype(numpy.int32)

    def rect(self, tile: int) -> Rect:
        iy, ix = divmod(tile, self.kx)
        xmin, ymin = self.bounds[0], self.bounds[1]
        return (xmin + ix * self.width, ymin + iy * self.height,
                xmin + (ix + 1) * self.width, ymin + (iy + 1) * self.height)

    def window(self, rect: Rect) -> Rect:
        """rect, open on every side that reaches past the sites' bounds."""
        xmin, ymin, xmax, ymax = self.bounds
        return (-math.inf if rect[0] <= xmin else rect[0], -math.inf if rect[1] <= ymin else rect[1],
                math.inf if rect[2] >= xmax else rect[2], math.inf if rect[3] >= ymax else rect[3])


def _slot(values: Any, start: float, size: float, count: int) -> Any:
    if count == 1 or not size > 0:
        return numpy.zeros(len(values), dtype=numpy.int64)
    slot = numpy.floor((values.astype(numpy.float64) - start) / size)
    return numpy.clip(slot, 0, count - 1).astype(numpy.int64)


def grow(rect: Rect, margin: float) -> Rect:
    return (rect[0] - margin, rect[1] - margin, rect[2] + margin, rect[3] + margin)


def covers(window: Rect, bounds: Rect) -> bool:
    return window[0] <= bounds[0] and window[1] <= bounds[1] and \
        window[2] >= bounds[2] and window[3] >= bounds[3]


def in_rect(x: Any, y: Any, rect: Rect) -> Any:
    return (x >= rect[0]) & (x <= rect[2]) & (y >= rect[1]) & (y <= rect[3])


# Tasks. Each takes and returns NumPy arrays and tuples only.

def chunk_summary(block: Any) -> Dict[str, Any]:
    """Count, bounds, finiteness and hull vertices of one chunk of sites."""
    block = numpy.asarray(block, dtype=numpy.float32).reshape(-1, 2)
    finite = bool(numpy.isfinite(block).all())
    summary: Dict[str, Any] = {"count": len(block), "finite": finite}
    if len(block) and finite:
        summary["bounds"] = (float(block[:, 0].min()), float(block[:, 1].min()),
                             float(block[:, 0].max()), float(block[:, 1].max()))
        from ._hull import hull_vertices
        summary["hull"] = hull_vertices(block)
    return summary


def split_chunk(block: Any, start: int, windows: Sequence[Rect]) -> List[Tuple[Any, Any]]:
    """For each window, the (global indices, (m, 2) sites) of the chunk's
    sites inside it, in input order."""
    block = numpy.asarray(block, dtype=numpy.float32).reshape(-1, 2)
    x, y = block[:, 0], block[:, 1]
    out = []
    for rect in windows:
        where = numpy.nonzero(in_rect(x, y, rect))[0]
        out.append((where.astype(numpy.int64) + start, block[where]))
    return out


def chunk_owners(block: Any, tiling: Tiling) -> Any:
    block = numpy.asarray(block, dtype=numpy.float32).reshape(-1, 2)
    return tiling.owners(block[:, 0], block[:, 1])


def solve_window(parts: Sequence[Tuple[Any, Any]], window: Rect, targets: Any, owner_tile: int,
                 tiling: Tiling, hull: Any, box: Optional[Rect]) -> Tuple[Any, Any]:
    """The window's sweep and the proof for its targets.

    parts: the window's sites from every chunk, in chunk order, so their
    global indices rise. targets: global indices of the sites to prove, or
    None for every site of the window that owner_tile owns. Returns
    (piece, rest): piece = (sites, counts, values) of the proven targets
    (for owner_tile -1, a dict of such pieces by owner tile), rest =
    (sites, their coordinates, needed rectangles) of the others.
    """
    index = numpy.concatenate([p[0] for p in parts]) if parts else numpy.zeros(0, numpy.int64)
    xy = numpy.concatenate([p[1] for p in parts]) if parts else numpy.zeros((0, 2), numpy.float32)
    if targets is not None and len(targets) == 0 or targets is None and len(index) == 0:
        return _nothing(box is not None, owner_tile)
    if targets is None:
        local = numpy.nonzero(tiling.owners(xy[:, 0], xy[:, 1]) == owner_tile)[0]
        if len(local) == 0:
            return _nothing(box is not None, owner_tile)
    else:
        local = numpy.searchsorted(index, targets)
    x, y = numpy.ascontiguousarray(xy[:, 0]), numpy.ascontiguousarray(xy[:, 1])
    indptr, indices = _api.neighbours(x, y, csr=True)
    if covers(window, tiling.bounds):
        # Every site is here: the sweep is the single call's.
        proven = numpy.ones(len(local), dtype=bool)
        needed = numpy.zeros((len(local), 4))
        irregular = numpy.zeros(len(local), dtype=bool)
        far = needed
    else:
        proven, needed, irregular, far = _window_proof.prove(x, y, indptr, indices, local, window, hull,
                                              tiling.bounds)
    done = local[proven]
    if box is None:
        counts = (indptr[done + 1] - indptr[done]).astype(numpy.int32)
        values = index[indices[_ranges(indptr[done], indptr[done + 1])]].astype(numpy.int32)
    else:
        offsets, vertices = _api.cells(x, y, box, csr=True)
        counts = (offsets[done + 1] - offsets[done]).astype(numpy.int32)
        values = vertices[_ranges(offsets[done], offsets[done + 1])]
    rest = (index[local[~proven]], xy[local[~proven]], needed[~proven], irregular[~proven],
            far[~proven])
    piece = (index[done], counts, values)
    if owner_tile < 0:
        return split_by_owner(piece, tiling.owners(x[done], y[done]), box is not None), rest
    return piece, rest


def _nothing(cells: bool, owner_tile: int) -> Tuple[Any, Any]:
    """A window without targets: no sweep."""
    rest = (numpy.zeros(0, numpy.int64), numpy.zeros((0, 2), numpy.float32), numpy.zeros((0, 4)),
            numpy.zeros(0, dtype=bool), numpy.zeros((0, 4)))
    return ({} if owner_tile < 0 else empty_piece(cells)), rest


def split_by_owner(piece: Tuple[Any, Any, Any], owners: Any, cells: bool) -> Dict[int, Any]:
    sites, counts, values = piece
    starts = numpy.zeros(len(counts) + 1, dtype=numpy.int64)
    numpy.cumsum(counts, out=starts[1:])
    out = {}
    for tile in numpy.unique(owners):
        mine = numpy.nonzero(owners == tile)[0]
        out[int(tile)] = (sites[mine], counts[mine], values[_ranges(starts[mine], starts[mine + 1])])
    return out


def select_tile(pieces: Dict[int, Any], tile: int, cells: bool) -> Any:
    return pieces.get(tile, empty_piece(cells))


def _ranges(starts: Any, ends: Any) -> Any:
    starts = numpy.asarray(starts, dtype=numpy.int64)
    ends = numpy.asarray(ends, dtype=numpy.int64)
    keep = ends > starts
    starts, ends = starts[keep], ends[keep]
    if len(starts) == 0:
        return numpy.zeros(0, dtype=numpy.int64)
    return _window_proof._ranges(starts, ends)


def empty_piece(cells: bool) -> Tuple[Any, Any, Any]:
    values = numpy.zeros((0, 2)) if cells else numpy.zeros(0, numpy.int32)
    return numpy.zeros(0, numpy.int64), numpy.zeros(0, numpy.int32), values


def piece_of(result: Tuple[Any, Any]) -> Any:
    return result[0]


def rest_of(result: Tuple[Any, Any]) -> Any:
    return result[1]


def merge_pieces(*pieces: Any) -> Tuple[Any, Any, Any]:
    """One tile's pieces from every round, in the order of their sites."""
    filled = tuple(p for p in pieces if len(p[0]))
    if len(filled) <= 1:
        return filled[0] if filled else pieces[0]
    pieces = filled
    sites = numpy.concatenate([p[0] for p in pieces])
    counts = numpy.concatenate([p[1] for p in pieces])
    values = numpy.concatenate([p[2] for p in pieces])
    order = numpy.argsort(sites, kind="stable")
    if numpy.all(order[1:] > order[:-1]):
        return sites, counts, values
    starts = numpy.zeros(len(counts) + 1, dtype=numpy.int64)
    numpy.cumsum(counts, out=starts[1:])
    return sites[order], counts[order], values[_ranges(starts[order], starts[order + 1])]
