#!/usr/bin/env bash
# The cost of the graph library's topology hooks to plain voronoi: builds
# libvoronoi from a commit before the hooks (default a808c54^, the commit
# before they landed) and from the working tree, and runs the same timing
# program against each in turn, alternating, ROUNDS times.
#
#   bench/hook-cost.sh [BASE_COMMIT] [N] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-a808c54^}
n=${2:-1000000}
rounds=${3:-7}
work=build/hook-cost
rm -rf "$work/base-src"
mkdir -p "$work/base-src"
git archive "$(git rev-parse --verify "$base^{commit}")" | tar -x -C "$work/base-src"
for tree in base head; do
  src=$work/base-src
  [ "$tree" = head ] && src=.
  cmake -S "$src" -B "$work/$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORONOI_BUILD_TESTS=OFF \
    -DVORONOI_PLATFORM_TESTS=OFF -DVORONOI_BUILD_BENCH=OFF >/dev/null
  cmake --build "$work/$tree" --target voronoi >/dev/null
done
cc -O2 -std=c99 -D_POSIX_C_SOURCE=200809L -Iinclude bench/hook_cost.c -o "$work/hook_cost" \
  -L"$work/head/src" -l:libvoronoi.so.1
echo "tree median_s peak_added_kib segments"
for r in $(seq "$rounds"); do
  for tree in base head; do
    echo "$tree $(LD_LIBRARY_PATH=$work/$tree/src "$work/hook_cost" "$n" 5)"
  done
done
