#!/usr/bin/env python3
"""Writes bench/results/diagram.md from diagram.tsv, diagram_memory.tsv,
diagram_scipy.tsv, diagram_cells.tsv and diagram-machine.txt in the given
directory."""
import statistics
import sys
from collections import defaultdict
from pathlib import Path


def table_rows(path):
    if not path.exists():
        return []
    lines = [l.split("\t") for l in path.read_text().splitlines() if l and not l.startswith("utc")]
    return lines


def timings(path):
    """(part, n, method) -> list of (round, seconds, utc)."""
    result = defaultdict(list)
    for utc, part, n, method, rnd, seconds, _ in table_rows(path):
        result[(part, int(n), method)].append((int(rnd), float(seconds), utc))
    return result


def best(samples):
    return min(s for _, s, _ in samples)


def median(samples):
    return statistics.median(s for _, s, _ in samples)


def paired(a, b):
    """The median over rounds of a's time over b's in the same round."""
    bs = {r: s for r, s, _ in b}
    ratios = [s / bs[r] for r, s, _ in a if r in bs]
    return statistics.median(ratios) if ratios else float("nan")


def span(*sample_lists):
    times = sorted(utc for samples in sample_lists for _, _, utc in samples)
    return f"{times[0]}-{times[-1]}" if times else "—"


def ms(seconds):
    return f"{seconds * 1e3:.1f}"


def main():
    out = Path(sys.argv[1])
    cpp = timings(out / "diagram.tsv")
    py = timings(out / "diagram_scipy.tsv")
    machine = (out / "diagram-machine.txt").read_text().strip().splitlines() if (out / "diagram-machine.txt").exists() else []
    lines = [
        "# The diagram handle: against CGAL and scipy",
        "",
        "Written by `bench/run-diagram.sh` (`bench/diagram/`). Uniform float sites in a 1000 x 1000 "
        "square (seeded, `tests/support/inputs.h`), the box the square. Times are in milliseconds; the "
        "machine's speed drifts over a session (up to 2x), so each peer runs in the same process as "
        "ours, the two alternating round by round (which goes first alternates too), and the ratios "
        "are taken both between the best rounds and as the median of the per-round ratios. "
        "Clock times (UTC) say when each figure was measured.",
        "",
    ]
    if machine:
        lines += ["Machine: " + "; ".join(machine), ""]

    lines += [
        "## Building the diagram and reading it out, against CGAL",
        "",
        "- `diagram_read`: `voronoi_diagram_create`, then vertices, edges, cells, triangles and hull "
        "copied into arrays sized beforehand, then `voronoi_diagram_free`.",
        "- `cgal_dual`: CGAL `Delaunay_triangulation_2` (exact predicates, inexact constructions) of the "
        "same points with their indices, then its dual walked into arrays: each finite face's "
        "circumcentre, each finite edge's dual (two faces, or a face and a ray) with its two sites, the "
        "triangles' corners and the hull. CGAL neither clips nor makes cell rings; ours does both.",
        "",
        "| n | rounds | ours best | ours median | CGAL best | CGAL median | best ÷ best | per-round ratio (median) | measured (UTC) |",
        "|---:|---:|---:|---:|---:|---:|---:|---:|---|",
    ]
    for n in sorted({n for part, n, _ in cpp if part == "graph"}):
        a, b = cpp.get(("graph", n, "diagram_read"), []), cpp.get(("graph", n, "cgal_dual"), [])
        if not a or not b:
            continue
        lines.append(f"| {n} | {len(a)} | {ms(best(a))} | {ms(median(a))} | {ms(best(b))} | {ms(median(b))} | "
                     f"{best(a) / best(b):.2f} | {paired(a, b):.2f} | {span(a, b)} |")

    memory = table_rows(out / "diagram_memory.tsv")
    if memory:
        lines += [
            "",
            "## Memory per site",
            "",
            "Each figure from a fresh process (`diagram_bench --memory METHOD N`): inputs and outputs "
            "made and touched first, then the kernel's peak-RSS mark reset. `peak added` is the process's "
            "peak resident size during the call beyond its size before (page granularity); `kept` the "
            "heap bytes still in use after it (for `diagram_create`, the handle itself, malloc's "
            "overhead included); `resident` the resident size still added after it.",
            "",
            "| method | n | peak added (B/site) | kept (B/site) | resident (B/site) | measured (UTC) |",
            "|---|---:|---:|---:|---:|---|",
        ]
        for utc, method, n, peak, kept, resident in memory:
            lines.append(f"| {method} | {n} | {float(peak):.0f} | {float(kept):.0f} | {float(resident):.0f} | {utc} |")

    lines += [
        "",
        "## Against scipy.spatial.Voronoi (from Python)",
        "",
        "One Python process (`diagram_scipy.py`): ours through ctypes (create, every getter into numpy "
        "arrays sized beforehand, free) against `scipy.spatial.Voronoi(points)` (Qhull) alone, "
        "alternating.",
        "",
        "| n | rounds | ours best | ours median | scipy best | scipy median | scipy ÷ ours (best) | per-round (median) | measured (UTC) |",
        "|---:|---:|---:|---:|---:|---:|---:|---:|---|",
    ]
    for n in sorted({n for part, n, _ in py if part == "graph"}):
        a, b = py.get(("graph", n, "py_diagram_read"), []), py.get(("graph", n, "scipy_voronoi"), [])
        if not a or not b:
            continue
        lines.append(f"| {n} | {len(a)} | {ms(best(a))} | {ms(median(a))} | {ms(best(b))} | {ms(median(b))} | "
                     f"{best(b) / best(a):.1f} | {1 / paired(a, b):.1f} | {span(a, b)} |")
    bound = [(n, py[("graph", n, "py_binding_diagram")], py[("graph", n, "scipy_voronoi")])
             for n in sorted({n for part, n, _ in py if part == "graph"})
             if ("graph", n, "py_binding_diagram") in py and ("graph", n, "scipy_voronoi") in py]
    if bound:
        lines += ["", "The Python binding's `voronoi.Diagram(points, box)` (the same reads, the sites "
                  "converted, and the cells' areas and centroids too), in the same rounds:", ""]
        for n, a, b in bound:
            lines.append(f"- {n}: best {ms(best(a))} ms, median {ms(median(a))} ms; scipy ÷ Diagram "
                         f"{best(b) / best(a):.1f} (best), {1 / paired(a, b):.1f} (per round); {span(a)} UTC.")

    lines += [
        "",
        "## Nearest site: voronoi_diagram_find against cKDTree",
        "",
        "As many uniform queries as sites. `diagram_find` on a handle made beforehand; `diagram_create` "
        "is that handle's time (C, from `diagram_bench`). From Python, alternating: "
        "`py_diagram_find` through ctypes, `cKDTree(points)` and `tree.query(queries)` (one thread).",
        "",
        "| n | method | rounds | best | median | measured (UTC) |",
        "|---:|---|---:|---:|---:|---|",
    ]
    agree = {}
    for source in (cpp, py):
        for (part, n, method), samples in sorted(source.items()):
            if part != "find":
                continue
            if method == "find_agree":
                agree[n] = samples
                continue
            lines.append(f"| {n} | {method} | {len(samples)} | {ms(best(samples))} | {ms(median(samples))} | "
                         f"{span(samples)} |")
    for n in sorted({n for part, n, _ in py if part == "find"}):
        f = py.get(("find", n, "py_diagram_find"), [])
        q = py.get(("find", n, "scipy_kdtree_query"), [])
        b = py.get(("find", n, "scipy_kdtree_build"), [])
        c = cpp.get(("find", n, "diagram_create"), [])
        if f and q and b:
            lines += ["", f"At {n}: cKDTree query ÷ our find {best(q) / best(f):.2f} (best rounds); "
                      f"cKDTree build + query ÷ our find {(best(q) + best(b)) / best(f):.2f}"
                      + (f"; build + query ÷ our create + find {(best(q) + best(b)) / (best(f) + best(c)):.2f}"
                         if c else "") + "."]
    for n, samples in agree.items():
        for line in (out / "diagram_scipy.tsv").read_text().splitlines():
            parts = line.split("\t")
            if len(parts) > 6 and parts[3] == "find_agree" and int(parts[2]) == n:
                lines.append(f"Answers that agree with cKDTree's (the same site, or one at the same "
                             f"distance): {parts[6]} of {n}.")

    cells = table_rows(out / "diagram_cells.tsv")
    if cells:
        runs = defaultdict(list)
        for utc, dist, n, method, reps, median_s, ns, vertices in cells:
            runs[method].append((float(median_s), utc))
        lines += [
            "",
            "## voronoi_cells against CGAL's faces at 10^6 (bench/cells)",
            "",
            "`cells_bench --sizes 1000000 --dists uniform` run three times (its own inputs and methods, "
            "see cells.md); each row one process's medians of 5 calls.",
            "",
            "| run | voronoi | voronoi_cells | cgal_faces | cells ÷ CGAL | measured (UTC) |",
            "|---:|---:|---:|---:|---:|---|",
        ]
        count = min(len(v) for v in runs.values())
        ratios = []
        for k in range(count):
            v, c, g = runs["voronoi"][k], runs["voronoi_cells"][k], runs["cgal_faces"][k]
            ratios.append(c[0] / g[0])
            lines.append(f"| {k + 1} | {ms(v[0])} | {ms(c[0])} | {ms(g[0])} | {c[0] / g[0]:.2f} | {v[1]}-{g[1]} |")
        if ratios:
            best_cells = min(c for c, _ in runs["voronoi_cells"])
            best_cgal = min(g for g, _ in runs["cgal_faces"])
            lines += ["", f"Best of the runs: voronoi_cells {ms(best_cells)} ms, cgal_faces {ms(best_cgal)} ms, "
                      f"ratio {best_cells / best_cgal:.2f}; median of the per-run ratios "
                      f"{statistics.median(ratios):.2f}."]

    relax = cpp.get(("relax", next((n for p, n, _ in cpp if p == "relax"), 0), "voronoi_relax"), [])
    if relax:
        n = next(n for p, n, _ in cpp if p == "relax")
        steps = int(next(l.split("\t")[6] for l in (out / "diagram.tsv").read_text().splitlines()
                         if l.split("\t")[1:2] == ["relax"]))
        lines += [
            "",
            "## Lloyd relaxation",
            "",
            f"`voronoi_relax`, {steps} steps on {n} sites (C call): best {ms(best(relax))} ms, median "
            f"{ms(median(relax))} ms of {len(relax)} calls ({ms(best(relax) / steps)} ms a step at best); "
            f"measured {span(relax)} UTC.",
        ]
    (out / "diagram.md").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
