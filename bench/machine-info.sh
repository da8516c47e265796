#!/usr/bin/env bash
# The machine, compilers and peer versions behind a benchmark run, for the
# results' header.
set -euo pipefail
cd "$(dirname "$0")/.."
lscpu | grep -E '^(Model name|Architecture|CPU\(s\)|Thread\(s\) per core|Core\(s\) per socket|Socket\(s\)|L2 cache|L3 cache):' | sed 's/  */ /g'
awk '/MemTotal/ {printf "Memory: %.1f GiB\n", $2 / 1048576}' /proc/meminfo
echo "Kernel: $(uname -r)"
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Compiler: $(g++ --version | head -1)"
echo "CGAL: $(dpkg-query -W -f='${Version}' libcgal-dev 2>/dev/null)  Boost: $(dpkg-query -W -f='${Version}' libboost-dev 2>/dev/null)"
echo "voronoi: $(git rev-parse --short HEAD 2>/dev/null || echo unknown), Release (-O3), single thread"
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
