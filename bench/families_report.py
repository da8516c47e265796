#!/usr/bin/env python3
"""Markdown table of bench/run-families.sh's measurements: voronoi and CGAL
per family and size, the ratio and the growth, against the cost targets.

usage: families_report.py FAMILIES_TSV MACHINE_TXT CAP_SECONDS
"""
import math
import sys
from collections import defaultdict
from pathlib import Path

from report import CGAL_DEGRADES, FAMILIES, FAMILY_RATIO, GROWTH_LIMIT, read_tsv

# The targets apply from these sizes on: the ratio at 10^5 sites and beyond,
# the growth between sizes from 10^4 on (smaller runs are mostly cache).
RATIO_FROM = 100000
GROWTH_FROM = 10000

SUPERSCRIPTS = str.maketrans("0123456789", "⁰¹²³⁴⁵⁶⁷⁸⁹")


def size_label(n):
    """10⁵ for powers of ten, 30,000 otherwise."""
    e = round(math.log10(n))
    return f"10{str(e).translate(SUPERSCRIPTS)}" if 10 ** e == n else f"{n:,}"


def exponent(t1, t2, n1, n2):
    """Growth exponent of the total time between two sizes."""
    if t1 is None or t2 is None or t1 <= 0:
        return None
    return math.log(t2 / t1) / math.log(n2 / n1)


class Cell:
    def __init__(self, row):
        self.status = row["status"]
        self.seconds = float(row["median_s"]) if self.status == "ok" else None
        self.ns = float(row["ns_per_site"]) if self.status == "ok" else None


def fmt_ns(cell):
    if cell is None or cell.status == "missing":
        return "—"
    if cell.status != "ok":
        return "timeout"
    return f"{cell.ns:,.0f}" if cell.ns >= 100 else f"{cell.ns:.3g}"


def fmt_exp(x):
    return "—" if x is None else f"n^{x:.2f}"


def main():
    tsv, machine, cap = Path(sys.argv[1]), Path(sys.argv[2]), int(sys.argv[3])
    cells = {}
    for r in read_tsv(tsv):
        cells[(r["family"], int(r["n"]), r["method"])] = Cell(r)
    sizes = sorted({n for (_, n, _) in cells})
    names = [f for f in FAMILIES if any(k[0] == f for k in cells)]
    names += sorted({k[0] for k in cells} - set(names))

    def get(f, n, m):
        return cells.get((f, n, m))

    def seconds(f, n, m):
        c = get(f, n, m)
        return c.seconds if c else None

    def cgal_degrades(f, i):
        """CGAL is past the cap here, or it grows faster than n^CGAL_DEGRADES
        into this size (out of it at the smallest) and is more than
        FAMILY_RATIO times slower per site than on uniform sites: growth alone
        is noisy at small sizes."""
        c = get(f, sizes[i], "cgal")
        if c is not None and c.status in ("timeout", "skipped"):
            return True
        u = get("uniform", sizes[i], "cgal")
        if c is None or c.status != "ok" or u is None or u.status != "ok":
            return False
        if c.ns <= FAMILY_RATIO * u.ns:
            return False
        j, k = (i - 1, i) if i > 0 else (0, 1)
        if k >= len(sizes):
            return False
        later = get(f, sizes[k], "cgal")
        if later is not None and later.status in ("timeout", "skipped"):
            return True
        g = exponent(seconds(f, sizes[j], "cgal"), seconds(f, sizes[k], "cgal"), sizes[j], sizes[k])
        return g is not None and g > CGAL_DEGRADES

    labels = [size_label(n) for n in sizes]
    pairs = list(zip(range(len(sizes)), range(1, len(sizes))))
    pair_labels = [f"{labels[a]}→{labels[b]}" for a, b in pairs]
    head = (["family"] + [f"voronoi ns/site {l}" for l in labels]
            + [f"CGAL ns/site {l}" for l in labels] + [f"ratio {l}" for l in labels]
            + [f"growth {l}" for l in pair_labels] + [f"CGAL growth {l}" for l in pair_labels]
            + ["targets"])
    lines = ["| " + " | ".join(head) + " |", "|---|" + "---:|" * (len(head) - 2) + ":---:|"]
    failed, skipped, judged_any = [], [], []
    for f in names:
        row = [f]
        row += [fmt_ns(get(f, n, "voronoi")) for n in sizes]
        row += [fmt_ns(get(f, n, "cgal")) for n in sizes]
        ok, judged = True, False
        for i, n in enumerate(sizes):
            v = get(f, n, "voronoi")
            judged = judged or n >= RATIO_FROM
            if v is None or v.status != "ok":
                row.append("—")
                ok = ok and n < RATIO_FROM
                continue
            if cgal_degrades(f, i):
                base, what = get("uniform", n, "voronoi"), "own uniform"
            else:
                base, what = get(f, n, "cgal"), "CGAL"
            if base is None or base.status != "ok":
                row.append("—")
                continue
            ratio = v.ns / base.ns
            row.append(f"{ratio:.2f}× {what}")
            if n >= RATIO_FROM and ratio > FAMILY_RATIO:
                ok = False
        for a, b in pairs:
            g = exponent(seconds(f, sizes[a], "voronoi"), seconds(f, sizes[b], "voronoi"),
                         sizes[a], sizes[b])
            row.append(fmt_exp(g))
            if sizes[a] >= GROWTH_FROM:
                judged = True
                ok = ok and g is not None and g <= GROWTH_LIMIT
        for a, b in pairs:
            row.append(fmt_exp(exponent(seconds(f, sizes[a], "cgal"), seconds(f, sizes[b], "cgal"),
                                        sizes[a], sizes[b])))
        row.append("—" if not judged else "yes" if ok else "**no**")
        if judged:
            judged_any.append(f)
        if judged and not ok:
            failed.append(f)
        skipped += [f"{f} at {size_label(n)} ({m})" for n in sizes for m in ("voronoi", "cgal")
                    if get(f, n, m) is not None and get(f, n, m).status == "skipped"]
        lines.append("| " + " | ".join(row) + " |")

    doc = [
        "# voronoi and CGAL on the site families",
        "",
        "Written by `bench/run-families.sh`; do not edit by hand.",
        "",
        "```",
        machine.read_text().strip(),
        "```",
        "",
        "Each cell is the median of repeated runs (one process per family, size and method, "
        "the same seeded sites for both; CGAL is the Delaunay triangulation with one "
        "circumcentre per face, edges clipped to the same box), in nanoseconds per site. "
        f"A run longer than {cap} s is stopped and shows as timeout. The ratio is voronoi's time "
        "over CGAL's at the same size, or over voronoi's own time on the uniform family where "
        f"CGAL itself degrades (past the cap, or growing faster than n^{CGAL_DEGRADES} and "
        f"more than {FAMILY_RATIO:g}× slower per site than on uniform sites: collinear sites). Growth is the exponent of the total time between two sizes. "
        f"Targets: ratio at most {FAMILY_RATIO:g} from {size_label(RATIO_FROM)} sites on, growth "
        f"at most n^{GROWTH_LIMIT} between every two sizes from {size_label(GROWTH_FROM)} on "
        "(— where no size measured is that large).",
        "",
        *lines,
        "",
    ]
    if judged_any:
        doc += ["", f"Targets met by {len(judged_any) - len(failed)} of {len(judged_any)} families"
                + (f"; not by {', '.join(failed)}." if failed else ".")]
    if skipped:
        doc += ["", "Not started, since the smaller size showed that even linear growth passes "
                f"the cap: {', '.join(skipped)}."]
    missing = sorted({m for (_, _, m), c in cells.items() if c.status == "missing"})
    if missing:
        doc += ["", f"Not built into the harness: {', '.join(missing)}."]
    print("\n".join(doc))


if __name__ == "__main__":
    main()
