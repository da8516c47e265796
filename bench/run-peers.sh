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

{
  lscpu | grep -E '^(Model name|Architecture|CPU\(s\)|Thread\(s\) per core|Core\(s\) per socket|Socket\(s\)|L2 cache|L3 cache):' | sed 's/  */ /g'
  awk '/MemTotal/ {printf "Memory: %.1f GiB\n", $2 / 1048576}' /proc/meminfo
  echo "Kernel: $(uname -r)"
  echo "Compiler: $(g++ --version | head -1)"
  echo "CGAL: $(dpkg-query -W -f='${Version}' libcgal-dev 2>/dev/null)  Boost: $(dpkg-query -W -f='${Version}' libboost-dev 2>/dev/null)"
  echo "voronoi: $(git rev-parse --short HEAD 2>/dev/null || echo unknown), Release (-O3), single thread"
  echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
} > "$out/machine.txt"

"$build/bench/peers/peers" --families all "$@" | tee "$out/peers.tsv"
"$build/bench/memory_breakdown" 1000000 > "$out/memory.md"
"$build/bench/crowding" | tee "$out/crowding.tsv"
python3 bench/report.py "$out"
echo "wrote $out/peers.md, $out/peers.svg and $out/families.svg"
