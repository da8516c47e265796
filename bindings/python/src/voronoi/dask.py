"""Cells and neighbours of many sites on a Dask cluster, bit for bit what
voronoi.cells(points, box, csr=True) and voronoi.neighbours(points,
csr=True) give on the whole input.

    import voronoi.dask
    result = voronoi.dask.cells(points, box, client=client)   # lazy
    offsets, vertices = result.compute()       # gathered on the client
    result.to_files("out")                     # or written tile by tile
    files = voronoi.dask.read_files("out")
    files[17]                                  # site 17's cell

points is an (n, 2) Dask array (or NumPy array) of float32 sites. Dask and
distributed are needed here only; the rest of the package works without.

Method. The sites' bounding box is cut into kx by ky tiles; each site
belongs to one tile (a site on a border to the tile above it). Each tile's
sites are computed by the graph library together with a halo: every site
within a margin of the tile (the window, a closed rectangle; sides that
reach past the bounding box are open, as no site lies there). The window's
sites go to the library in the order of their global indices, so its
sorted rows, its choice of the first of repeated sites and its index order
are those of the single call. A site's result is kept only when it is
proven final (below); the others go to another round, with windows made
from what they were shown to need, then wider ones, and at the last round
the whole input, so that every run ends.

Why a proven row is the single call's (the argument, in exact arithmetic).
Let T be the window's sites, S all sites. Take site s, its neighbours in
T in angular order; two consecutive ones a, b less than half a turn apart
make the triangle s, a, b of T's Delaunay triangulation, whose
circumcentre is a vertex of s's cell; a turn of half a turn or more is the
open side of a site on T's convex hull. A site t of S nearer to some point
of s's cell than s is would, as the cell is convex, be nearer than s to
one of its vertices (then t lies in that vertex's circumdisk) or to points
going off along the open side (then t lies beyond one of the lines s-a,
s-b of that gap). So if every circumdisk, closed and widened for
rounding, lies in the window, and for a hull site every vertex of the
convex hull of S outside the window lies in the closed wedge between its
two hull neighbours,
no site outside the window reaches the cell: the cell, its neighbours and
every site on those circles (the ones that cocircular ties choose among)
are the same for T and S. This is the Delaunay circumcircle criterion; it
covers the cells of sites on the hull as well, whose cells are unbounded.
A cell is then bit-identical because the cell builder reads nothing but
the site, the box and its sorted row's sites; so cells and neighbours use
the same proof (a test on the clipped cell alone would prove its shape,
not its bits, since rows hold neighbours whose edges miss the box).

How the float sweep follows it. The sweep's decisions are computed from
the sites of the arcs and bisectors at hand: bisector coefficients,
vertices and the right-of test come from two or three sites, the event
queue is ordered by position and, at equal positions, by the order the
events were queued, which the sites near them decide. What is not local:

- a thin triangle's circle (near the hull, centred far outside it): its
  circle event comes after every site event, among the other far events,
  and the window's sweep and the whole input's were seen to choose
  differently there, even with a window that is a strip along the whole
  side of the hull. A row with a triangle thinner than 1e-2 (sine of its
  angle at the site) therefore goes to the last round, the whole input: on
  uniform sites a few hundred rows along the hull, which make that round
  one sweep of every site, in one worker, with the memory of the single
  call;
- the beach-line search starts from a hash slot that depends on the extent
  and count of the sites, which changes the outcome where breakpoints
  crowd within rounding distance of a site. Many sites on one horizontal
  line at uneven spacing among scattered ones do this (1000 of 20000
  uniform sites moved to y = 0.5: about 1000 rows of the single call
  differ from the Delaunay neighbours, and the windows' rows differ from
  both); so do sites on lines jittered by an ulp. compute() of neighbours
  warns when the windows' rows are not symmetric, which such input gives;
  the cells' rows are not gathered and are not checked;
- the power of two that the graph library scales sites by when the
  largest coordinate is above 2**61 or below 2**-32, which is exact unless
  the arithmetic underflows.

Rows of sites the sweep sees too close to one another (the limit in
voronoi_graph.h) are decided from those same few sites, so the windows
repeat them. But on some large inputs the single sweep goes wrong over a
whole band of the plane, from one early event on: the benchmark's 2 * 10**6
uniform float32 sites (two seeded chunks) have 19160 rows whose degree
differs from scipy's Delaunay, all but a few hundred with x < 0.3, the
first at the bottom (y ~ 5e-7), where another 2 * 10**6 uniform set has
675. The windows' smaller sweeps do not repeat such a band, so there the
distributed rows differ from the single call's (about 1 % at 2 * 10**6,
0.4 % at 10**7) even where every proof holds. Bit-identity was checked
up to 10**6 sites; compute() of neighbours warns when the windows
disagree, which caught the 10**7 case.

Rounds: result.rounds lists, per round, the windows, the sites tried, the
sites left unproven, the rows among them sent to the whole input at
once (thin: a triangle thinner than the bound above) and the seconds. A site whose window already held all it was
shown to need goes to the whole input too; after six rounds of windows
every site left does. Where that happens the
worker that runs it needs the memory of the single call.

The files: one uncompressed .npz per tile (sites, starts, values) and one
.npy of owner tiles per input chunk, with manifest.json; no dependency
beyond NumPy, and an uncompressed member is memory-mapped in place, so
read_files(directory)[i] reads site i's tile's index and one row, nothing
else. The workers write them, so the directory must be one they share.
"""

import math
import os
import time
import uuid
import warnings
from typing import Any, Dict, List, Optional, Sequence, Tuple

import numpy

try:
    import dask
    import dask.array
except ImportError as error:  # pragma: no cover - reported to the caller
    raise ImportError("voronoi.dask needs Dask: install dask and distributed "
                      "(python3-dask python3-distributed)") from error

from . import _convert, _hull, _tile_files, _tiling
from ._tile_files import TileFiles

__all__ = ["cells", "neighbours", "read_files", "TiledResult", "TileFiles"]

# Halo of the first round, in mean site spacings: a uniform input's
# circumdisks reach past it about never.
_HALO_SPACINGS = 8.0
# Sites per tile that a default tiling aims below, and above.
_MOST_PER_TILE = 250_000
_FEWEST_PER_TILE = 25_000
_ROUNDS = 6  # rounds of windows before the whole input
_CHUNK = 1_000_000


def cells(points: Any, box: Sequence[Any], tiles: Optional[Tuple[int, int]] = None,
          client: Any = None, *, progress: bool = False) -> "TiledResult":
    """voronoi.cells(points, box, csr=True), tile by tile on Dask: a lazy
    TiledResult whose compute() gives (offsets, vertices). tiles=(kx, ky)
    sets the tiling; None picks one from the site count and the workers.
    client: a distributed Client (None: the current one, else Dask's local
    scheduler). progress: show Dask's progress bar."""
    return TiledResult(points, _convert.box(box), tiles, client, progress)


def neighbours(points: Any, tiles: Optional[Tuple[int, int]] = None, client: Any = None, *,
               progress: bool = False) -> "TiledResult":
    """voronoi.neighbours(points, csr=True), tile by tile on Dask: a lazy
    TiledResult whose compute() gives (indptr, indices). The other
    arguments as cells() takes them."""
    return TiledResult(points, None, tiles, client, progress)


def read_files(directory: str) -> TileFiles:
    """What TiledResult.to_files wrote: files[i] is site i's cell or
    neighbours, read without loading the rest; files.kind says which."""
    return TileFiles(directory)


def _as_dask(points: Any) -> Any:
    if not isinstance(points, dask.array.Array):
        points = numpy.asarray(points)
        points = dask.array.from_array(points, chunks=(min(_CHUNK, max(1, len(points))), 2))
    if points.ndim != 2 or points.shape[1] != 2:
        raise ValueError("points must have shape (n, 2), got %s" % (points.shape,))
    if points.dtype != numpy.float32:
        points = points.astype(numpy.float32)
    return points.rechunk({1: 2})


def _current_client(client: Any) -> Any:
    if client is not None:
        return client
    try:
        from distributed import default_client
        return default_client()
    except (ImportError, ValueError):
        return None


class _Runner:
    """Runs task graphs on a distributed client (results stay on the
    workers as futures) or on Dask's local scheduler (results in memory)."""

    def __init__(self, client: Any, progress: bool) -> None:
        self.client = client
        self.progress = progress

    def workers(self) -> int:
        if self.client is not None:
            return max(1, len(self.client.scheduler_info().get("workers", {})))
        return os.cpu_count() or 1

    def persist(self, array: Any) -> Any:
        if self.client is not None:
            array = self.client.persist(array)
            self._wait(array)
            return array
        return array.persist()

    def run(self, tasks: List[Any]) -> List[Any]:
        """Handles of the tasks' results, usable as inputs of later tasks."""
        if self.client is not None:
            futures = self.client.compute(tasks)
            self._wait(futures)
            return futures
        if self.progress:
            from dask.diagnostics import ProgressBar
            with ProgressBar():
                values = dask.compute(*tasks)
        else:
            values = dask.compute(*tasks)
        return [dask.delayed(v, name="voronoi-%s" % uuid.uuid4().hex) for v in values]

    def apply(self, function: Any, handles: List[Any]) -> List[Any]:
        """Handles of function(result) for each handle, computed where the
        results are."""
        if self.client is not None:
            return self.client.map(function, handles)
        return [dask.delayed(function)(h) for h in handles]

    def gather(self, handles: List[Any]) -> List[Any]:
        if self.client is not None:
            return self.client.gather(handles)
        return list(dask.compute(*handles))

    def _wait(self, futures: Any) -> None:
        if self.progress:
            from distributed import progress
            progress(futures)


class TiledResult:
    """The lazy result of voronoi.dask.cells or neighbours. Nothing runs
    until compute(), to_files() or to_delayed(); the rounds run once."""

    def __init__(self, points: Any, box: Optional[Tuple[float, float, float, float]],
                 tiles: Optional[Tuple[int, int]], client: Any, progress: bool) -> None:
        self.points = _as_dask(points)
        self.box = box
        self.kind = "neighbours" if box is None else "cells"
        self.requested_tiles = tiles
        if tiles is not None and (len(tiles) != 2 or min(int(t) for t in tiles) < 1):
            raise ValueError("tiles must be two counts (kx, ky) of at least 1, got %r" % (tiles,))
        self._runner = _Runner(_current_client(client), progress)
        self._pieces: Optional[List[Any]] = None
        self.rounds: List[Dict[str, Any]] = []
        self.tiling: Optional[_tiling.Tiling] = None
        self.count = int(self.points.shape[0])

    # The rounds.

    def _run(self) -> List[Any]:
        if self._pieces is not None:
            return self._pieces
        runner = self._runner
        points = runner.persist(self.points)
        blocks = list(points.to_delayed().ravel())
        starts = numpy.concatenate([[0], numpy.cumsum(points.chunks[0])]).astype(numpy.int64)
        summaries = runner.gather(runner.run([dask.delayed(_tiling.chunk_summary)(b) for b in blocks]))
        if not all(s["finite"] for s in summaries):
            raise ValueError("points hold NaN or infinite coordinates; voronoi.cells and "
                             "voronoi.neighbours refuse them too")
        filled = [s for s in summaries if s["count"]]
        cells_kind = self.box is not None
        if not filled:
            self.tiling = _tiling.Tiling((0.0, 0.0, 0.0, 0.0), (1, 1))
            self._blocks, self._starts = blocks, starts
            self._pieces = [dask.delayed(_tiling.empty_piece)(cells_kind)]
            return self._pieces
        bounds = (min(s["bounds"][0] for s in filled), min(s["bounds"][1] for s in filled),
                  max(s["bounds"][2] for s in filled), max(s["bounds"][3] for s in filled))
        hull = _hull.hull_vertices(numpy.concatenate([s["hull"] for s in filled]))
        tiling = _tiling.Tiling(bounds, self._pick_tiles(bounds))
        self.tiling = tiling
        self._blocks, self._starts = blocks, starts

        halo = self._halo(bounds)
        windows = [tiling.window(_tiling.grow(tiling.rect(t), halo)) for t in range(tiling.count)]
        plan: List[Tuple[_tiling.Rect, Any, int]] = [(w, None, t) for t, w in enumerate(windows)]
        pieces: List[List[Any]] = [[] for _ in range(tiling.count)]
        for number in range(1, _ROUNDS + 2):
            last = number == _ROUNDS + 1
            if last:
                plan = self._whole_input_plan(plan)
            began = time.perf_counter()
            results = runner.run(self._round_tasks(blocks, starts, plan, tiling, hull))
            rests = runner.gather(runner.apply(_tiling.rest_of, results))
            tried = sum(len(w[1]) if w[1] is not None else 0 for w in plan)
            record = {"round": number, "windows": len(plan), "not_proven": sum(len(r[0]) for r in rests),
                      "thin": sum(int(r[3].sum()) for r in rests),
                      "seconds": round(time.perf_counter() - began, 3)}
            if number > 1:
                record["tried"] = tried
            self.rounds.append(record)
            for (window, targets, tile), result in zip(plan, results):
                if tile >= 0:
                    pieces[tile].append(dask.delayed(_tiling.piece_of)(result))
                else:
                    whole = dask.delayed(_tiling.piece_of)(result)
                    for t in range(tiling.count):
                        pieces[t].append(dask.delayed(_tiling.select_tile)(whole, t, cells_kind))
            if record["not_proven"] == 0:
                break
            if last:
                raise RuntimeError("voronoi.dask: %d sites not proven on the whole input"
                                   % record["not_proven"])
            plan = self._next_plan(plan, rests, tiling, halo * 4.0 ** number)
        self.rounds[0]["tried"] = self.count
        self._pieces = [dask.delayed(_tiling.merge_pieces)(*p) if p else
                        dask.delayed(_tiling.empty_piece)(cells_kind) for p in pieces]
        return self._pieces

    def _pick_tiles(self, bounds: _tiling.Rect) -> Tuple[int, int]:
        if self.requested_tiles is not None:
            kx, ky = (int(t) for t in self.requested_tiles)
            return kx, ky
        n = self.count
        k = max(1, min(2 * self._runner.workers(), n // _FEWEST_PER_TILE))
        k = max(k, math.ceil(n / _MOST_PER_TILE))
        side = max(1, round(math.sqrt(k)))
        kx = side if bounds[2] > bounds[0] else 1
        ky = max(1, math.ceil(k / kx)) if bounds[3] > bounds[1] else 1
        return kx, ky

    def _halo(self, bounds: _tiling.Rect) -> float:
        width, height = bounds[2] - bounds[0], bounds[3] - bounds[1]
        area = width * height
        spacing = math.sqrt(area / self.count) if area > 0 else max(width, height) / self.count
        if not spacing > 0:
            spacing = 1.0
        return _HALO_SPACINGS * spacing

    def _round_tasks(self, blocks: List[Any], starts: Any, plan: List[Tuple[Any, Any, int]],
                     tiling: _tiling.Tiling, hull: Any) -> List[Any]:
        rects = [w for w, _, _ in plan]
        splits = [dask.delayed(_tiling.split_chunk, nout=len(rects))(b, int(s), rects)
                  for b, s in zip(blocks, starts[:-1])]
        tasks = []
        for k, (window, targets, tile) in enumerate(plan):
            parts = [split[k] for split in splits]
            tasks.append(dask.delayed(_tiling.solve_window)(parts, window, targets, tile, tiling, hull,
                                                            self.box))
        return tasks

    def _next_plan(self, plan: List[Tuple[Any, Any, int]], rests: List[Any], tiling: _tiling.Tiling,
                   halo: float) -> List[Tuple[Any, Any, int]]:
        """Windows for the sites not proven: the rectangles of what they
        were shown to need (their circumdisks, the hull neighbours they
        lacked; where that is unknown, a square of the next halo around
        them), overlapping ones merged into one window."""
        keep_sites: List[Any] = []
        keep_needed: List[Any] = []
        stuck_sites: List[Any] = []
        for (window, _, _), (sites, xy, needed, odd, far) in zip(plan, rests):
            if not len(sites):
                continue
            stuck_sites.append(sites[odd])
            sites, xy, needed, far = sites[~odd], xy[~odd], needed[~odd], far[~odd]
            xy = xy.astype(numpy.float64)
            needed = needed.copy()
            unknown = ~numpy.all(numpy.isfinite(needed), axis=1)
            reach = numpy.all(numpy.isfinite(far), axis=1)
            # Hull points the window already held show nothing new.
            held = reach & (far[:, 0] >= window[0]) & (far[:, 1] >= window[1]) & \
                (far[:, 2] <= window[2]) & (far[:, 3] <= window[3])
            unknown |= held
            reach &= ~held
            square = numpy.column_stack((xy - halo, xy + halo))
            needed[unknown] = square[unknown]
            needed[reach, 0:2] = numpy.minimum(needed[reach, 0:2], far[reach, 0:2])
            needed[reach, 2:4] = numpy.maximum(needed[reach, 2:4], far[reach, 2:4])
            needed[:, 0:2] = numpy.minimum(needed[:, 0:2], xy)
            needed[:, 2:4] = numpy.maximum(needed[:, 2:4], xy)
            # A site that needs no more than its window had will need the
            # same again: only the whole input can settle it.
            stuck = ~unknown & ~reach & (needed[:, 0] >= window[0]) & (needed[:, 1] >= window[1]) & \
                (needed[:, 2] <= window[2]) & (needed[:, 3] <= window[3])
            stuck_sites.append(sites[stuck])
            needed = needed[~stuck]
            keep_sites.append(sites[~stuck])
            keep_needed.append(needed)
        next_plan = []
        if sum(len(s) for s in stuck_sites):
            next_plan.append((_tiling.OPEN, numpy.sort(numpy.concatenate(stuck_sites)), -1))
        if keep_sites:
            sites = numpy.concatenate(keep_sites)
            groups, rects = _merge_overlapping(numpy.concatenate(keep_needed))
            for g, rect in enumerate(rects):
                window = tiling.window((float(rect[0]), float(rect[1]), float(rect[2]), float(rect[3])))
                next_plan.append((window, numpy.sort(sites[groups == g]), -1))
        return next_plan

    def _whole_input_plan(self, plan: List[Tuple[Any, Any, int]]) -> List[Tuple[Any, Any, int]]:
        # One sweep of every site for all that are left, split by tile after.
        targets = numpy.sort(numpy.concatenate([p[1] for p in plan]))
        return [(_tiling.OPEN, targets, -1)]

    # The results.

    def to_delayed(self) -> List[Any]:
        """One dask.delayed per tile: (sites, counts, values), the tile's
        sites' global indices (rising), their cell sizes or degrees, and
        the cells' vertices ((m, 2) float64) or the neighbours (int32)."""
        return list(self._run())

    def compute(self) -> Tuple[Any, Any]:
        """(offsets, vertices) or (indptr, indices), gathered on the
        client: the single call's arrays, bit for bit."""
        pieces = self._runner.gather(self._runner.run(self._run()))
        result = _assemble(pieces, self.count, self.box is not None)
        if self.box is None and not _symmetric(*result):
            warnings.warn("voronoi.dask: the windows' sweeps disagree about some pairs of "
                          "neighbours; on this input the sweep's decisions are not local (many "
                          "sites sharing one y coordinate, say), and the result may differ from "
                          "voronoi.neighbours on the whole input", RuntimeWarning, stacklevel=2)
        return result

    def to_files(self, directory: str) -> str:
        """Writes the result tile by tile, from the workers, into directory
        (created if missing): nothing is gathered. Returns directory."""
        pieces = self._run()
        os.makedirs(directory, exist_ok=True)
        tiling = self.tiling
        assert tiling is not None
        tasks = [dask.delayed(_tile_files.write_tile)(directory, t, p) for t, p in enumerate(pieces)]
        tasks += [dask.delayed(_tile_files.write_owners)(
            directory, k, dask.delayed(_tiling.chunk_owners)(b, tiling))
            for k, b in enumerate(self._blocks)]
        written = self._runner.gather(self._runner.run(tasks))
        if sum(written[:len(pieces)]) != self.count:
            raise RuntimeError("voronoi.dask wrote %d of %d sites" % (sum(written[:len(pieces)]), self.count))
        _tile_files.write_manifest(directory, {
            "kind": self.kind, "sites": self.count, "tiles": [tiling.kx, tiling.ky],
            "chunk_starts": [int(s) for s in self._starts[:-1]],
            "box": list(self.box) if self.box is not None else None, "rounds": self.rounds})
        return directory


def _symmetric(indptr: Any, indices: Any) -> bool:
    """Whether j is a neighbour of i exactly when i is one of j, as every
    single sweep's rows are."""
    rows = numpy.repeat(numpy.arange(len(indptr) - 1, dtype=numpy.int64), numpy.diff(indptr))
    forward = rows * (len(indptr) - 1) + indices
    backward = indices.astype(numpy.int64) * (len(indptr) - 1) + rows
    return bool(numpy.array_equal(numpy.sort(forward), numpy.sort(backward)))


def _area(rect: Any) -> float:
    return float((rect[2] - rect[0]) * (rect[3] - rect[1]))


def _merge_overlapping(rects: Any) -> Tuple[Any, List[Any]]:
    """Groups of rectangles that mostly overlap (through others too), and
    each group's bounding rectangle."""
    group = numpy.arange(len(rects))
    boxes = {k: rects[k].copy() for k in range(len(rects))}
    merged = True
    while merged:
        merged = False
        keys = sorted(boxes, key=lambda k: boxes[k][0])
        for i, a in enumerate(keys):
            if a not in boxes:
                continue
            for b in keys[i + 1:]:
                if b not in boxes:
                    continue
                ra, rb = boxes[a], boxes[b]
                if rb[0] > ra[2]:
                    break
                union = numpy.r_[numpy.minimum(ra[:2], rb[:2]), numpy.maximum(ra[2:], rb[2:])]
                common = numpy.r_[numpy.maximum(ra[:2], rb[:2]), numpy.minimum(ra[2:], rb[2:])]
                # Only where one mostly holds the other: chains of squares
                # along a side, or strips meeting at a corner, would make a
                # window of most of the input.
                if common[0] <= common[2] and common[1] <= common[3] and \
                        _area(common) >= 0.5 * min(_area(ra), _area(rb)):
                    boxes[a] = union
                    del boxes[b]
                    group[group == b] = a
                    merged = True
    labels = {k: n for n, k in enumerate(sorted(boxes))}
    return numpy.array([labels[g] for g in group], dtype=numpy.int64), [boxes[k] for k in sorted(boxes)]


def _assemble(pieces: Sequence[Any], count: int, cells_kind: bool) -> Tuple[Any, Any]:
    sizes = numpy.zeros(count, dtype=numpy.int64)
    seen = 0
    for sites, counts, _ in pieces:
        sizes[sites] = counts
        seen += len(sites)
    if seen != count:
        raise RuntimeError("voronoi.dask: the tiles hold %d of %d sites" % (seen, count))
    offsets = numpy.zeros(count + 1, dtype=numpy.int64)
    numpy.cumsum(sizes, out=offsets[1:])
    total = int(offsets[-1])
    if total > 2**31 - 1:
        raise ValueError("the result would have more than 2**31 - 1 entries")
    values = numpy.zeros((total, 2)) if cells_kind else numpy.zeros(total, dtype=numpy.int32)
    for sites, counts, piece_values in pieces:
        if len(piece_values) == 0:
            continue
        local = numpy.zeros(len(counts) + 1, dtype=numpy.int64)
        numpy.cumsum(counts, out=local[1:])
        shift = numpy.repeat(offsets[sites] - local[:-1], counts)
        values[shift + numpy.arange(len(piece_values))] = piece_values
    return offsets.astype(numpy.int32), values


if __name__ == "__main__":  # pragma: no cover - python -m voronoi.dask
    from ._dask_cli import main
    raise SystemExit(main())
