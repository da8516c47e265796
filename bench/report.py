#!/usr/bin/env python3
"""Writes bench/results/peers.md and peers.svg from the harness output.

usage: report.py RESULTS_DIR   (reads peers.tsv, crowding.tsv, memory.md,
                                machine.txt there; no third-party modules)
"""
import math
import sys
from collections import defaultdict
from pathlib import Path

PEERS = ["voronoi", "cgal", "cgal-dual", "boost", "sort"]
LABELS = {"voronoi": "voronoi", "cgal": "CGAL (circumcentre per face)",
          "cgal-dual": "CGAL (dual())", "boost": "Boost.Polygon", "sort": "std::sort floor"}
COLOURS = {"voronoi": "#d62728", "cgal": "#1f77b4", "cgal-dual": "#17becf",
           "boost": "#2ca02c", "sort": "#7f7f7f"}
DISTS = ["uniform", "clusters", "jittered-grid", "integer-grid", "circle"]


def read_tsv(path):
    lines = path.read_text().splitlines()
    head = lines[0].split("\t")
    return [dict(zip(head, line.split("\t"))) for line in lines[1:] if line.strip()]


def fmt_ns(v):
    return "—" if v is None else (f"{v:.0f}" if v >= 100 else f"{v:.3g}")


def fmt_ratio(a, b):
    return "—" if a is None or b is None or b == 0 else f"{a / b:.2f}"


def fmt_mem(b, n):
    return "—" if b is None or b < 0 else f"{b / n:.0f}"


def tables(rows):
    data = defaultdict(dict)  # (dist, n) -> method -> row
    for r in rows:
        data[(r["dist"], int(r["n"]))][r["method"]] = r
    out = []
    for dist in DISTS:
        sizes = sorted(n for (d, n) in data if d == dist)
        if not sizes:
            continue
        out.append(f"### {dist}\n")
        out.append("| n | voronoi ns/site | CGAL | CGAL dual() | Boost | sort | "
                   "voronoi ÷ CGAL | ÷ CGAL dual() | ÷ Boost | ÷ sort | "
                   "peak B/site: voronoi | CGAL | CGAL dual() | Boost |")
        out.append("|---:|" + "---:|" * 13)
        for n in sizes:
            m = data[(dist, n)]
            ns = {k: float(m[k]["ns_per_site"]) if k in m else None for k in PEERS}
            mem = {k: float(m[k]["peak_bytes"]) if k in m else None for k in PEERS}
            v = ns["voronoi"]
            out.append(f"| {n:,} | {fmt_ns(v)} | {fmt_ns(ns['cgal'])} | {fmt_ns(ns['cgal-dual'])} | "
                       f"{fmt_ns(ns['boost'])} | {fmt_ns(ns['sort'])} | "
                       f"{fmt_ratio(v, ns['cgal'])} | {fmt_ratio(v, ns['cgal-dual'])} | "
                       f"{fmt_ratio(v, ns['boost'])} | {fmt_ratio(v, ns['sort'])} | "
                       f"{fmt_mem(mem['voronoi'], n)} | {fmt_mem(mem['cgal'], n)} | "
                       f"{fmt_mem(mem['cgal-dual'], n)} | {fmt_mem(mem['boost'], n)} |")
        out.append("")
    return "\n".join(out), data


def targets(data):
    def ns(dist, n, k):
        r = data.get((dist, n), {}).get(k)
        return float(r["ns_per_site"]) if r else None

    lines = []
    v, c, s = ns("uniform", 10**6, "voronoi"), ns("uniform", 10**6, "cgal"), ns("uniform", 10**6, "sort")
    if v and c:
        lines.append(f"- 10⁶ uniform, voronoi ÷ CGAL = {v / c:.2f} (target ≤ 0.4): "
                     f"{'met' if v / c <= 0.4 else 'not met'}")
    if v and s:
        lines.append(f"- 10⁶ uniform, voronoi ÷ sort floor = {v / s:.2f} (target ≤ 4): "
                     f"{'met' if v / s <= 4 else 'not met'}")
    flat = [x for x in (ns("uniform", n, "voronoi") for n in (10**4, 10**5, 10**6)) if x]
    if len(flat) == 3:
        mid = math.sqrt(max(flat) * min(flat))
        spread = max(flat) / mid - 1
        lines.append(f"- time per site 10⁴..10⁶ uniform: {', '.join(f'{x:.0f}' for x in flat)} ns, "
                     f"±{spread * 100:.0f} % around their geometric middle (target ±30 %): "
                     f"{'met' if spread <= 0.30 else 'not met'}")
    for dist in ("clusters", "jittered-grid"):
        d = ns(dist, 10**6, "voronoi")
        if d and v:
            lines.append(f"- 10⁶ {dist} ÷ uniform = {d / v:.2f} (target ≤ 2): "
                         f"{'met' if d / v <= 2 else 'not met'}")
    return "\n".join(lines)


def svg_plot(data, path):
    dists = [d for d in DISTS if any(k[0] == d for k in data)]
    pw, ph, ml, mt, mb, mr = 330, 260, 60, 30, 45, 10
    cols = 3
    rows_n = (len(dists) + cols - 1) // cols
    legend_h = 30
    width, height = cols * (pw + ml + mr), rows_n * (ph + mt + mb) + legend_h
    pts = [(n, float(r["ns_per_site"])) for (d, n), m in data.items() for r in m.values()]
    xmin, xmax = 3, 7
    ymin = math.floor(math.log10(min(p[1] for p in pts)))
    ymax = math.ceil(math.log10(max(p[1] for p in pts)))
    ymax = min(ymax, ymin + 6)
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="11">',
           f'<rect width="{width}" height="{height}" fill="white"/>']
    for i, dist in enumerate(dists):
        ox = (i % cols) * (pw + ml + mr) + ml
        oy = (i // cols) * (ph + mt + mb) + mt

        def X(n):
            return ox + (math.log10(n) - xmin) / (xmax - xmin) * pw

        def Y(v):
            lv = min(max(math.log10(v), ymin), ymax)
            return oy + ph - (lv - ymin) / (ymax - ymin) * ph

        svg.append(f'<text x="{ox + pw / 2}" y="{oy - 10}" text-anchor="middle" '
                   f'font-weight="bold">{dist}</text>')
        svg.append(f'<rect x="{ox}" y="{oy}" width="{pw}" height="{ph}" fill="none" stroke="#000"/>')
        for e in range(xmin, xmax + 1):
            x = X(10**e)
            svg.append(f'<line x1="{x}" y1="{oy}" x2="{x}" y2="{oy + ph}" stroke="#ddd"/>')
            svg.append(f'<text x="{x}" y="{oy + ph + 15}" text-anchor="middle">10^{e}</text>')
        for e in range(ymin, ymax + 1):
            y = Y(10**e)
            svg.append(f'<line x1="{ox}" y1="{y}" x2="{ox + pw}" y2="{y}" stroke="#ddd"/>')
            svg.append(f'<text x="{ox - 5}" y="{y + 4}" text-anchor="end">10^{e}</text>')
        svg.append(f'<text x="{ox + pw / 2}" y="{oy + ph + 32}" text-anchor="middle">sites n</text>')
        svg.append(f'<text x="{ox - 45}" y="{oy + ph / 2}" text-anchor="middle" '
                   f'transform="rotate(-90 {ox - 45} {oy + ph / 2})">ns per site</text>')
        for k in PEERS:
            line = sorted((n, float(m[k]["ns_per_site"])) for (d, n), m in data.items()
                          if d == dist and k in m)
            if not line:
                continue
            p = " ".join(f"{X(n):.1f},{Y(v):.1f}" for n, v in line)
            svg.append(f'<polyline points="{p}" fill="none" stroke="{COLOURS[k]}" stroke-width="2"/>')
            for n, v in line:
                svg.append(f'<circle cx="{X(n):.1f}" cy="{Y(v):.1f}" r="3" fill="{COLOURS[k]}"/>')
    lx = ml
    ly = height - 12
    for k in PEERS:
        svg.append(f'<line x1="{lx}" y1="{ly - 4}" x2="{lx + 20}" y2="{ly - 4}" '
                   f'stroke="{COLOURS[k]}" stroke-width="3"/>')
        svg.append(f'<text x="{lx + 25}" y="{ly}">{LABELS[k]}</text>')
        lx += 40 + 7 * len(LABELS[k])
    svg.append("</svg>")
    path.write_text("\n".join(svg) + "\n")


def crowding_table(path):
    if not path.exists():
        return ""
    rows = read_tsv(path)
    by = defaultdict(list)
    for r in rows:
        by[r["case"]].append((int(r["n"]), float(r["seconds"])))
    out = ["| case | " + " | ".join(f"n = {n:,}" for n, _ in by[next(iter(by))]) +
           " | time × from 10³ to 10⁵ | exponent |",
           "|---|" + "---:|" * (len(by[next(iter(by))]) + 2)]
    for case, pts in by.items():
        pts.sort()
        cells = " | ".join(f"{t * 1e3:.3g} ms" for _, t in pts)
        (n0, t0), (n1, t1) = pts[0], pts[-1]
        growth = t1 / t0
        expo = math.log(growth) / math.log(n1 / n0)
        out.append(f"| {case} | {cells} | {growth:.0f} | n^{expo:.2f} |")
    return "\n".join(out)


def main():
    res = Path(sys.argv[1])
    rows = read_tsv(res / "peers.tsv")
    table, data = tables(rows)
    svg_plot(data, res / "peers.svg")
    machine = (res / "machine.txt").read_text().strip()
    memory = (res / "memory.md").read_text().strip() if (res / "memory.md").exists() else ""
    doc = [
        "# voronoi against its peers",
        "",
        "Written by `bench/run-peers.sh`; do not edit by hand.",
        "",
        "## Machine",
        "",
        "```",
        machine,
        "```",
        "",
        "## Method",
        "",
        "One process, one thread, the same seeded sites for every contender; each writes the "
        "clipped edges to four float arrays. Figures are the median of repeated runs (21 runs "
        "up to 10⁴ sites, 9 at 10⁵, 5 at 10⁶, 3 at 10⁷, fewer when a run is slow), in "
        "nanoseconds per site. Ratios are voronoi's time over the peer's, in the same run.",
        "",
        "- **voronoi**: the library's exported function, as a host calls it.",
        "- **CGAL**: `Delaunay_triangulation_2` with `Exact_predicates_inexact_constructions_kernel` "
        "(range insert), one circumcentre per finite face kept in the face, then every finite "
        "edge as a segment between circumcentres or a ray from the hull face, clipped to the box.",
        "- **CGAL dual()**: the same triangulation, every finite edge through `dual()`.",
        "- **Boost**: `boost::polygon::construct_voronoi` on the sites scaled by a power of two "
        "onto an int32 grid of at most 2³⁰, then every edge pair (segments, rays, lines) "
        "scaled back and clipped.",
        "- **sort**: `std::sort` of a copy of the sites by (y, x), the floor of any sweep over "
        "sorted sites.",
        "",
        "Peak memory is what a contender adds beyond its inputs and the four output arrays: "
        "each figure comes from a fresh process that builds the inputs, touches the output "
        "arrays, resets the kernel's peak-RSS mark (`/proc/self/clear_refs`), runs once and "
        "reads `VmHWM` minus `VmRSS` before the run, in bytes per site (page granularity, so "
        "small n read high).",
        "",
        "A contender is skipped at larger n once one run would pass the time limit (voronoi on "
        "the circle: every circle event has nearly the same priority, so they share one "
        "bucket of the event queue).",
        "",
        "## Targets",
        "",
        targets(data),
        "",
        "## Time per site and peak memory",
        "",
        "![time per site against n](peers.svg)",
        "",
        table,
        "## Heap of voronoi by record kind",
        "",
        memory,
        "",
        "## Inputs that crowd the beach-line hash",
        "",
        "All sites on one x (`deltaX` is 0, every search starts at the left end of the line); "
        "all but two sites in a strip 1 unit wide at the left edge or in the middle of a "
        "1000-unit range. Median of 3 runs.",
        "",
        crowding_table(res / "crowding.tsv"),
        "",
    ]
    (res / "peers.md").write_text("\n".join(doc))


if __name__ == "__main__":
    main()
