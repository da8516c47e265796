#!/usr/bin/env python3
"""Writes bench/results/cells.md from cells.tsv, cells_scipy.tsv and
hook_cost.tsv in the given directory."""
import statistics
import sys
from pathlib import Path


def rows(path):
    lines = [l.split("\t") for l in Path(path).read_text().splitlines() if l and not l.startswith("dist")]
    return [(d, int(n), m, float(ns), int(v)) for d, n, m, _, _, ns, v in lines]


def main():
    out = Path(sys.argv[1])
    table = {}
    for d, n, m, ns, v in rows(out / "cells.tsv") + rows(out / "cells_scipy.tsv"):
        table[(d, n, m)] = (ns, v)
    methods = ["voronoi", "voronoi_cells", "cgal_faces", "scipy_voronoi", "scipy_regions"]
    lines = [
        "# Cells per site: voronoi_cells, CGAL's faces, scipy's regions",
        "",
        "Written by `bench/run-cells.sh` (`bench/cells/`); machine in `machine.txt`. "
        "Nanoseconds per site, the median of repeated runs on the same input "
        "(21 runs at 10^4, 9 at 10^5, 5 at 10^6; scipy 11, 5, 3). The machine is "
        "shared with other builds and benchmarks: figures move by 10-20 % between runs. "
        "The C++ rows come from one process (`cells_bench`), scipy's from another on the "
        "same inputs, which `cells_bench --dump` writes.",
        "",
        "- `voronoi`: the plain segments, for scale.",
        "- `voronoi_cells`: every cell clipped to the box, capacity at the documented bound (one pass).",
        "- `cgal_faces`: CGAL `Delaunay_triangulation_2` (exact predicates, inexact constructions), each "
        "finite vertex's incident faces circulated for their circumcentres, clipped to the box the same way; "
        "a hull site's rays enter as points far out on them.",
        "- `scipy_voronoi`: `scipy.spatial.Voronoi` (Qhull) alone; `scipy_regions`: it and one (m, 2) "
        "array per site from `regions`/`point_region`, not clipped (scipy does not clip).",
        "",
        "| distribution | n | " + " | ".join(methods) + " | cells ÷ CGAL | cells ÷ scipy regions |",
        "|---|---:|" + "---:|" * (len(methods) + 2),
    ]
    for d, n in sorted({(d, n) for d, n, _ in table}, key=lambda k: (k[0], k[1])):
        cells = [table.get((d, n, m), (None, None))[0] for m in methods]
        text = ["—" if c is None else f"{c:.0f}" for c in cells]
        ratio = lambda a, b: "—" if a is None or b is None else f"{a / b:.2f}"
        lines.append(f"| {d} | {n} | " + " | ".join(text) + f" | {ratio(cells[1], cells[2])} | {ratio(cells[1], cells[4])} |")
    lines += ["", "Vertices in all cells (CGAL's hull cells and scipy's unclipped regions differ slightly):", ""]
    for d, n in sorted({(d, n) for d, n, _ in table}):
        counts = ", ".join(f"{m} {table[(d, n, m)][1]}" for m in methods[1:] if (d, n, m) in table)
        lines.append(f"- {d} {n}: {counts}")

    hook = out / "hook_cost.tsv"
    if hook.exists():
        samples = {"base": ([], []), "head": ([], [])}
        for line in hook.read_text().splitlines()[1:]:
            tree, seconds, kib, _ = line.split()
            samples[tree][0].append(float(seconds))
            samples[tree][1].append(int(kib))
        bt, bm = statistics.median(samples["base"][0]), statistics.median(samples["base"][1])
        ht, hm = statistics.median(samples["head"][0]), statistics.median(samples["head"][1])
        bfast, hfast = min(samples["base"][0]), min(samples["head"][0])
        lines += [
            "",
            "## Cost of the topology hooks to plain `voronoi`",
            "",
            "`bench/hook-cost.sh`: the same timing program (`bench/hook_cost.c`, 10^6 uniform sites, the "
            "median of 5 calls per process) against libvoronoi built from the commit that added the "
            "hooks (a808c54) and from its parent, so that nothing else differs (the event queue of "
            "that time; later engine changes are measured on their own), alternating, " + str(len(samples["base"][0])) + " processes each; "
            "medians of the per-process figures. Peak memory is what one call adds to the process's "
            "peak resident size.",
            "",
            "| libvoronoi | time per call (median) | fastest process | peak added |",
            "|---|---:|---:|---:|",
            f"| before the hooks | {bt:.3f} s | {bfast:.3f} s | {bm / 1024:.1f} MiB |",
            f"| with the hooks (off) | {ht:.3f} s | {hfast:.3f} s | {hm / 1024:.1f} MiB |",
            f"| change | {100 * (ht / bt - 1):+.1f} % | {100 * (hfast / bfast - 1):+.1f} % | "
            f"{100 * (hm / bm - 1):+.2f} % |",
        ]
    (out / "cells.md").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
