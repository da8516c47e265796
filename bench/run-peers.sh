#!/usr/bin/env bash
# The peer comparison in one command: installs CGAL and Boost, builds
# Release, runs voronoi against its peers on the distributions (10^3..10^7)
# and on every site family (10^4 and 10^5), and writes bench/results/:
# peers.md, peers.svg, families.svg, memory.md, machine.txt and the raw
# peers.tsv and crowding.tsv. About 20 minutes on a 15-core machine.
#
#   bench/run-peers.sh [peers options, e.g. --sizes 1000,10000 --dists uniform
#                       --families circle,parabola|none --family-sizes 1000,10000]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages cmake ninja-build g++ libbenchmark-dev libcgal-dev libboost-dev python3
build=build/peers
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORONOI_BUILD_TESTS=OFF -DVORONOI_BUILD_PEERS=ON >/dev/null
cmake --build "$build" -j8 --target peers memory_breakdown crowding bitcheck >/dev/null
out=bench/results
mkdir -p "$out"

# The results are only worth recording for the library's real output.
"$build/bench/bitcheck" --expect bench/bitcheck.expected

bench/machine-info.sh > "$out/machine.txt"

"$build/bench/peers/peers" --families all "$@" | tee "$out/peers.tsv"
"$build/bench/memory_breakdown" 1000000 > "$out/memory.md"
"$build/bench/crowding" | tee "$out/crowding.tsv"
python3 bench/report.py "$out"
echo "wrote $out/peers.md, $out/peers.svg and $out/families.svg"
