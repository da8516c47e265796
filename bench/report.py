#!/usr/bin/env python3
"""Writes bench/results/peers.md, peers.svg and families.svg from the
harness output.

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
# The families in tests/support/families.h, in its order. The targets name the first
# 14 and the crowding ones from jittered-vertical-line to power-of-ten-x; the
# others test the general case.
FAMILIES = ["uniform", "clusters", "integer-grid", "jittered-grid", "vertical-line",
            "horizontal-line", "two-vertical-lines", "ten-vertical-lines", "circle",
            "lower-half-circle", "parabola", "exponential-x", "thin-strip", "clusters-outlier",
            "rotated-grid", "hex-lattice", "concentric-circles", "diagonal", "quantized-x",
            "spiral", "duplicates",
            "jittered-vertical-line", "jittered-vertical-line-2ulp", "ulp-apart-lines",
            "ulp-apart-rows", "jittered-line-2e31", "jittered-line-2e40",
            "doubled-jittered-line", "line-then-circle", "line-then-lower-half-circle",
            "line-then-parabola", "line-then-thin-strip", "line-then-rings", "power-of-ten-x",
            "horizontal-rows", "horizontal-line-then-cloud"]
LISTED_FAMILIES = set(FAMILIES[:14] + FAMILIES[21:34])
# The targets: at the larger family size at most FAMILY_RATIO x CGAL, or,
# where CGAL itself grows faster than n^CGAL_DEGRADES, at most FAMILY_RATIO x
# voronoi's own uniform time per site; growth at most n^GROWTH_LIMIT.
FAMILY_RATIO = 2.0
CGAL_DEGRADES = 1.3
GROWTH_LIMIT = 1.15


def read_tsv(path):
    lines = path.read_text().splitlines()
    head = lines[0].split("\t")
    return [dict(zip(head, line.split("\t"))) for line in lines[1:] if line.strip()]


def by_input(rows, wanted_set):
    """(name, n) -> method -> row, for one set of inputs ("dist" or "family")."""
    data = defaultdict(dict)
    for r in rows:
        if r.get("set", "dist") == wanted_set:
            data[(r["dist"], int(r["n"]))][r["method"]] = r
    return data


def ns_of(data, name, n, method):
    r = data.get((name, n), {}).get(method)
    return float(r["ns_per_site"]) if r else None


def growth(t1, t2, n1, n2):
    """Exponent of the total time between two sizes, from ns per site."""
    if t1 is None or t2 is None or t1 <= 0:
        return None
    return math.log((t2 * n2) / (t1 * n1)) / math.log(n2 / n1)


def fmt_ns(v):
    return "—" if v is None else (f"{v:.0f}" if v >= 100 else f"{v:.3g}")


def fmt_ratio(a, b):
    return "—" if a is None or b is None or b == 0 else f"{a / b:.2f}"


def fmt_mem(b, n):
    return "—" if b is None or b < 0 else f"{b / n:.0f}"


def tables(data):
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
    return "\n".join(out)


def heap_total(memory):
    """Heap bytes per site at the peak, from memory_breakdown's total row."""
    for line in memory.splitlines():
        if line.startswith("| **total**"):
            cells = [c.strip() for c in line.strip("|").split("|")]
            try:
                return float(cells[4])
            except (IndexError, ValueError):
                return None
    return None


def power(n):
    """10⁴ for 10000; other numbers as they are."""
    e = round(math.log10(n))
    if 10**e != n:
        return f"{n:,}"
    return "10" + "".join("⁰¹²³⁴⁵⁶⁷⁸⁹"[int(d)] for d in str(e))


def met(ok):
    return "met" if ok else "**not met**"


def targets(data, memory):
    def ns(dist, n, k):
        return ns_of(data, dist, n, k)

    lines = []
    v, c, s = ns("uniform", 10**6, "voronoi"), ns("uniform", 10**6, "cgal"), ns("uniform", 10**6, "sort")
    if v and c:
        lines.append(f"- 10⁶ uniform, voronoi ÷ CGAL = {v / c:.2f} (target ≤ 0.7, 0.4 excellent): "
                     f"{met(v / c <= 0.7)}")
    flat = [(n, ns("uniform", n, "voronoi")) for n in (10**4, 10**5, 10**6, 10**7)]
    flat = [(n, x) for n, x in flat if x]
    if len(flat) >= 2:
        values = [x for _, x in flat]
        spread = max(values) / min(values)
        lines.append(f"- time per site, uniform, {', '.join(f'{power(n)}: {x:.0f}' for n, x in flat)} ns: "
                     f"largest ÷ smallest = {spread:.2f} (target ≤ 1.5): {met(spread <= 1.5)}")
    v7, c7 = ns("uniform", 10**7, "voronoi"), ns("uniform", 10**7, "cgal")
    if v7 and c7:
        lines.append(f"- 10⁷ uniform, voronoi {v7:.0f} ns/site, CGAL {c7:.0f}: ÷ = {v7 / c7:.2f} "
                     f"(target < 1): {met(v7 < c7)}")
    r = data.get(("uniform", 10**6), {}).get("voronoi")
    rss = float(r["peak_bytes"]) / 10**6 if r and float(r["peak_bytes"]) >= 0 else None
    heap = heap_total(memory)
    if rss is not None or heap is not None:
        parts = []
        if rss is not None:
            parts.append(f"{rss:.0f} B/site peak resident beyond the inputs and outputs")
        if heap is not None:
            parts.append(f"{heap:.0f} B/site peak heap (breakdown below)")
        worst = max(x for x in (rss, heap) if x is not None)
        lines.append(f"- memory at 10⁶ uniform: {', '.join(parts)} (target ≤ 100): "
                     f"{met(worst <= 100)}")
    earlier = []
    if v and s:
        earlier.append(f"- 10⁶ uniform, voronoi ÷ sort floor = {v / s:.2f} (target ≤ 4): "
                       f"{met(v / s <= 4)}")
    for dist in ("clusters", "jittered-grid"):
        d = ns(dist, 10**6, "voronoi")
        if d and v:
            earlier.append(f"- 10⁶ {dist} ÷ uniform = {d / v:.2f} (target ≤ 2): "
                           f"{met(d / v <= 2)}")
    if earlier:
        lines += ["", "Earlier targets, for the record:", ""] + earlier
    return "\n".join(lines)


def family_rows(fam):
    """One record per family measured at two sizes at least, with the targets applied."""
    sizes = sorted({n for (_, n) in fam})
    if len(sizes) < 2:
        return [], sizes
    n1, n2 = sizes[0], sizes[-1]
    uniform = ns_of(fam, "uniform", n2, "voronoi")
    names = [f for f in FAMILIES if (f, n2) in fam or (f, n1) in fam]
    names += sorted({f for (f, _) in fam} - set(names))
    out = []
    for f in names:
        v1, v2 = ns_of(fam, f, n1, "voronoi"), ns_of(fam, f, n2, "voronoi")
        c1, c2 = ns_of(fam, f, n1, "cgal"), ns_of(fam, f, n2, "cgal")
        gv, gc = growth(v1, v2, n1, n2), growth(c1, c2, n1, n2)
        degrades = gc is not None and gc > CGAL_DEGRADES
        base = uniform if degrades else c2
        bound = FAMILY_RATIO * base if base else None
        out.append({
            "name": f, "listed": f in LISTED_FAMILIES,
            "v1": v1, "v2": v2, "c1": c1, "c2": c2,
            "b2": ns_of(fam, f, n2, "boost"), "s2": ns_of(fam, f, n2, "sort"),
            "gv": gv, "gc": gc, "degrades": degrades, "bound": bound,
            "time_ok": v2 is not None and bound is not None and v2 <= bound,
            "growth_ok": gv is not None and gv <= GROWTH_LIMIT,
        })
    return out, (n1, n2)


def families_table(rows, sizes):
    if not rows:
        return ""
    n1, n2 = sizes

    def g(x):
        return "—" if x is None else f"n^{x:.2f}"

    out = [f"| family | voronoi ns/site {n1:,} | {n2:,} | CGAL ns/site {n1:,} | {n2:,} | "
           f"voronoi ÷ CGAL at {n2:,} | growth voronoi | growth CGAL | Boost at {n2:,} | "
           f"sort at {n2:,} | bound at {n2:,} | time ≤ bound | growth ≤ n^{GROWTH_LIMIT} |",
           "|---|" + "---:|" * 10 + ":---:|:---:|"]
    for r in rows:
        bound = "—" if r["bound"] is None else (
            f"{r['bound']:.0f} (2× own uniform)" if r["degrades"] else f"{r['bound']:.0f}")
        name = r["name"] if r["listed"] else f"{r['name']} †"
        out.append(f"| {name} | {fmt_ns(r['v1'])} | {fmt_ns(r['v2'])} | {fmt_ns(r['c1'])} | "
                   f"{fmt_ns(r['c2'])} | {fmt_ratio(r['v2'], r['c2'])} | {g(r['gv'])} | "
                   f"{g(r['gc'])} | {fmt_ns(r['b2'])} | {fmt_ns(r['s2'])} | {bound} | "
                   f"{'yes' if r['time_ok'] else '**no**'} | "
                   f"{'yes' if r['growth_ok'] else '**no**'} |")
    listed = [r for r in rows if r["listed"]]
    failed = [r["name"] for r in listed if not (r["time_ok"] and r["growth_ok"])]
    out.append("")
    if any(not r["listed"] for r in rows):
        out.append("† not in the targets' list: structured inputs for the general case.")
        out.append("")
    out.append(f"Targets met by {len(listed) - len(failed)} of the {len(listed)} listed families"
               + (f"; not by {', '.join(failed)}." if failed else "."))
    others = [r["name"] for r in rows if not r["listed"] and not (r["time_ok"] and r["growth_ok"])]
    if others:
        out.append(f"Beyond the list, outside the same bounds: {', '.join(others)}.")
    return "\n".join(out)


def families_svg(rows, sizes, path):
    """ns per site at the larger size per family, voronoi and CGAL, log scale."""
    rows = [r for r in rows if r["v2"] or r["c2"]]
    if not rows:
        return
    n2 = sizes[1]
    label_w, plot_w, top, bar_h, gap, bottom = 150, 520, 40, 7, 6, 60
    row_h = 2 * bar_h + gap
    width = label_w + plot_w + 30
    height = top + len(rows) * row_h + bottom
    values = [x for r in rows for x in (r["v2"], r["c2"], r["bound"]) if x]
    lo = math.floor(math.log10(min(values)))
    hi = math.ceil(math.log10(max(values)))
    if hi == lo:
        hi = lo + 1

    def X(v):
        return label_w + (math.log10(v) - lo) / (hi - lo) * plot_w

    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="11">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="{label_w + plot_w / 2}" y="20" text-anchor="middle" font-weight="bold">'
           f'ns per site at n = {n2:,} (log scale)</text>']
    for e in range(lo, hi + 1):
        x = X(10**e)
        svg.append(f'<line x1="{x:.1f}" y1="{top - 5}" x2="{x:.1f}" '
                   f'y2="{top + len(rows) * row_h}" stroke="#ddd"/>')
        svg.append(f'<text x="{x:.1f}" y="{top + len(rows) * row_h + 15}" '
                   f'text-anchor="middle">10^{e}</text>')
    for i, r in enumerate(rows):
        y = top + i * row_h
        name = r["name"] if r["listed"] else r["name"] + " †"
        svg.append(f'<text x="{label_w - 6}" y="{y + bar_h + 4}" text-anchor="end">{name}</text>')
        for k, (key, colour) in enumerate((("v2", COLOURS["voronoi"]), ("c2", COLOURS["cgal"]))):
            if r[key]:
                svg.append(f'<rect x="{label_w}" y="{y + k * bar_h}" '
                           f'width="{max(X(r[key]) - label_w, 1):.1f}" height="{bar_h - 1}" '
                           f'fill="{colour}"/>')
        if r["bound"]:
            x = X(r["bound"])
            svg.append(f'<line x1="{x:.1f}" y1="{y - 1}" x2="{x:.1f}" y2="{y + 2 * bar_h}" '
                       f'stroke="#000" stroke-width="2"/>')
    ly = height - 18
    lx = label_w
    for text, colour in (("voronoi", COLOURS["voronoi"]), ("CGAL (circumcentre per face)",
                                                            COLOURS["cgal"])):
        svg.append(f'<rect x="{lx}" y="{ly - 9}" width="20" height="9" fill="{colour}"/>')
        svg.append(f'<text x="{lx + 25}" y="{ly}">{text}</text>')
        lx += 40 + 7 * len(text)
    svg.append(f'<line x1="{lx}" y1="{ly - 11}" x2="{lx}" y2="{ly + 1}" stroke="#000" '
               f'stroke-width="2"/>')
    svg.append(f'<text x="{lx + 6}" y="{ly}">target bound</text>')
    svg.append("</svg>")
    path.write_text("\n".join(svg) + "\n")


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


def families_section(rows, sizes):
    if not rows:
        return ""
    n1, n2 = sizes
    return "\n".join([
        "## Site families",
        "",
        f"The families of `tests/support/families.h` at {n1:,} and {n2:,} sites (one seed per size, "
        "the box the sites' bounding box grown by 10 %), timed like the distributions above; "
        "CGAL is the circumcentre-per-face variant. Growth is the exponent of the total time "
        f"between the two sizes. The bound at {n2:,} is {FAMILY_RATIO:g}× CGAL's time per site, "
        f"or, where CGAL itself grows faster than n^{CGAL_DEGRADES} (collinear sites), "
        f"{FAMILY_RATIO:g}× voronoi's own time per site on the uniform family; the growth "
        f"target is n^{GROWTH_LIMIT}. `build/peers/bench/families_bench` prints voronoi's "
        "half of this table on its own in a minute or so.",
        "",
        "![ns per site per family](families.svg)",
        "",
        families_table(rows, sizes),
        "",
    ])


def main():
    res = Path(sys.argv[1])
    rows = read_tsv(res / "peers.tsv")
    data = by_input(rows, "dist")
    table = tables(data)
    svg_plot(data, res / "peers.svg")
    fam_rows, fam_sizes = family_rows(by_input(rows, "family"))
    if fam_rows:
        families_svg(fam_rows, fam_sizes, res / "families.svg")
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
        "A contender is skipped at larger n once one run would pass the time limit; CGAL runs "
        "to 10⁷ sites on uniform input only, Boost and CGAL dual() to 10⁶.",
        "",
        "The machine is shared with other developers' builds and benchmarks: single figures "
        "move by ±15 % or so, ratios within one run less.",
        "",
        "## Targets",
        "",
        targets(data, memory),
        "",
        families_section(fam_rows, fam_sizes),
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
        "All sites on one x (`deltaX` is 0, so the hash strips tell the searches nothing); "
        "all but two sites in a strip 1 unit wide at the left edge or in the middle of a "
        "1000-unit range. Such searches overdraw the beach line's walk budget and go through "
        "its search tree instead. Median of 3 runs.",
        "",
        crowding_table(res / "crowding.tsv"),
        "",
    ]
    (res / "peers.md").write_text("\n".join(doc))


if __name__ == "__main__":
    main()
