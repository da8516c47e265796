#!/usr/bin/env bash
# The diagram handle in one command: installs CGAL and scipy, builds Release,
# times the handle against CGAL's triangulation and dual (one process, the
# two alternating) and against scipy's Voronoi and cKDTree (one Python
# process, alternating), measures each method's memory in fresh processes,
# re-runs bench/cells' voronoi_cells against CGAL at 10^6, and writes
# bench/results/diagram.md.
#
#   bench/run-diagram.sh [diagram_bench options, e.g. --sizes 100000,1000000 --rounds 5]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages cmake ninja-build g++ libcgal-dev python3 python3-numpy python3-scipy
build=build/peers
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORONOI_BUILD_TESTS=OFF -DVORONOI_BUILD_PEERS=ON >/dev/null
cmake --build "$build" --target diagram_bench cells_bench voronoi_graph >/dev/null
out=bench/results
inputs=$build/diagram-inputs
rm -rf "$inputs"
mkdir -p "$out" "$inputs"
bench/machine-info.sh >"$out/diagram-machine.txt"
bench_bin=$build/bench/diagram/diagram_bench
"$bench_bin" --dump "$inputs" "$@" | tee "$out/diagram.tsv"

# Memory: each figure from a fresh process.
{
  printf 'utc\tmethod\tn\tpeak_bytes_per_site\tkept_bytes_per_site\tresident_bytes_per_site\n'
  for job in diagram_create:100000 diagram_read:100000 cgal_dual:100000 \
              diagram_create:1000000 diagram_read:1000000 cgal_dual:1000000 \
              voronoi_cells:1000000 diagram_find:1000000 voronoi_relax:100000; do
    method=${job%%:*}
    n=${job##*:}
    printf '%s\t%s\t%s\t%s\n' "$(date -u +%H:%M:%S)" "$method" "$n" "$("$bench_bin" --memory "$method" "$n")"
  done
} | tee "$out/diagram_memory.tsv"

# Debian's interpreter, which has python3-scipy, whatever python3 is first on PATH.
# The binding from this tree, on the libraries just built.
PYTHONPATH=bindings/python/src VORONOI_LIBRARY="$PWD/$build/src/libvoronoi.so" \
  VORONOI_GRAPH_LIBRARY="$PWD/$build/src/libvoronoi_graph.so" \
  /usr/bin/python3 bench/diagram/diagram_scipy.py "$build/src/libvoronoi_graph.so" "$inputs" | tee "$out/diagram_scipy.tsv"

# voronoi_cells against CGAL's faces (bench/cells), three processes.
{
  printf 'utc\tdist\tn\tmethod\treps\tmedian_s\tns_per_site\tvertices\n'
  for run in 1 2 3; do
    "$build/bench/cells/cells_bench" --sizes 1000000 --dists uniform | sed -u 1d |
      while IFS= read -r line; do printf '%s\t%s\n' "$(date -u +%H:%M:%S)" "$line"; done
  done
} | tee "$out/diagram_cells.tsv"

/usr/bin/python3 bench/diagram/report_diagram.py "$out"
echo "wrote $out/diagram.md"
