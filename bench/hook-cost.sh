#!/usr/bin/env bash
# The cost of the graph library's topology hooks to plain voronoi: builds
# libvoronoi from the commit that added the hooks (HEAD_COMMIT, default
# a808c54) and from its parent (BASE_COMMIT), so that nothing else differs,
# and runs the same timing program against each in turn, alternating,
# ROUNDS times.
#
#   bench/hook-cost.sh [BASE_COMMIT] [HEAD_COMMIT] [N] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-a808c54^}
head=${2:-a808c54}
n=${3:-1000000}
rounds=${4:-7}
work=build/hook-cost
for tree in base head; do
  commit=$base
  [ "$tree" = head ] && commit=$head
  rm -rf "$work/$tree-src"
  mkdir -p "$work/$tree-src"
  git archive "$(git rev-parse --verify "$commit^{commit}")" | tar -x -C "$work/$tree-src"
  cmake -S "$work/$tree-src" -B "$work/$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVORONOI_BUILD_TESTS=OFF -DVORONOI_PLATFORM_TESTS=OFF -DVORONOI_BUILD_BENCH=OFF >/dev/null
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
