#!/usr/bin/env bash
# The WebAssembly comparison in one command: builds the module (preset wasm)
# and the native timing program (preset default), installs d3-delaunay from
# the lock file, runs the module against d3-delaunay in node with the native
# library on the same inputs, and writes bench/results/wasm.md, wasm.tsv and
# wasm.svg.
#
#   bench/run-wasm.sh [run.mjs options, e.g. --sizes 1000,10000 --dists uniform]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages cmake ninja-build g++ emscripten binaryen
command -v node >/dev/null || scripts/ensure-packages nodejs
command -v npm >/dev/null || scripts/ensure-packages npm
cmake --preset wasm >/dev/null
cmake --build --preset wasm >/dev/null
cmake --preset default >/dev/null
cmake --build --preset default --target time_sites >/dev/null
(cd bench/wasm && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
node bench/wasm/run.mjs --native build/default/bench/time_sites --out bench/results "$@"
echo "wrote bench/results/wasm.md, wasm.tsv and wasm.svg"
