#!/usr/bin/env bash
# Cells per site in one command: installs CGAL and scipy, builds Release,
# times voronoi_cells against CGAL's faces and scipy's regions on the same
# inputs, and the topology hooks' cost to plain voronoi, then writes
# bench/results/cells.md.
#
#   bench/run-cells.sh [--sizes 10000,100000,1000000] [--dists uniform,clusters]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages cmake ninja-build g++ libcgal-dev python3 python3-numpy python3-scipy
build=build/peers
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORONOI_BUILD_TESTS=OFF -DVORONOI_BUILD_PEERS=ON >/dev/null
cmake --build "$build" --target cells_bench >/dev/null
out=bench/results
inputs=$build/cells-inputs
rm -rf "$inputs"
mkdir -p "$out" "$inputs"
"$build/bench/cells/cells_bench" --dump "$inputs" "$@" | tee "$out/cells.tsv"
# Debian's interpreter, which has python3-scipy, whatever python3 is first on PATH.
/usr/bin/python3 bench/cells/cells_scipy.py "$inputs" | tee "$out/cells_scipy.tsv"
bench/hook-cost.sh | tee "$out/hook_cost.tsv"
/usr/bin/python3 bench/cells/report_cells.py "$out"
echo "wrote $out/cells.md"
