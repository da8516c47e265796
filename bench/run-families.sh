#!/usr/bin/env bash
# voronoi against CGAL on the site families of tests/support/families.h: the median
# ns per site of each at every size, the ratio to CGAL (or, where CGAL
# itself degrades on collinear sites, to voronoi's own uniform time) and the
# growth exponent between consecutive sizes. Every (family, size, method)
# runs in a process of its own under a time cap; a run that would exceed it
# is stopped, or not started when the smaller size already shows it cannot
# fit (even linear growth from there passes the cap), and shows as "timeout".
# Writes bench/results/families.md (and the raw families.tsv) and prints the
# table.
#
#   bench/run-families.sh [--sizes 10000,100000,1000000] [--families a,b|all]
#                         [--cap seconds] [--out dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

sizes=10000,100000,1000000
families=all
cap=60
out=$root/bench/results
usage() {
  echo "usage: $0 [--sizes n,m,...] [--families a,b|all] [--cap seconds] [--out dir]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case "$1" in
    --sizes) sizes=$2 ;;
    --families) families=$2 ;;
    --cap) cap=$2 ;;
    --out) out=$2 ;;
    *) usage ;;
  esac
  shift 2
done
out=$(realpath -m -- "$out")  # relative to the caller's directory
cd "$root"
[[ "$cap" =~ ^[0-9]+$ ]] && [ "$cap" -gt 0 ] || { echo "--cap takes whole seconds" >&2; exit 2; }
IFS=, read -r -a sizeList <<< "$sizes"
for n in "${sizeList[@]}"; do
  [[ "$n" =~ ^[0-9]+$ ]] && [ "$n" -ge 2 ] || { echo "bad size: $n" >&2; exit 2; }
done
mapfile -t sizeList < <(printf '%s\n' "${sizeList[@]}" | sort -n -u)

scripts/ensure-packages cmake ninja-build g++ libcgal-dev libboost-dev python3
build=build/peers
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORONOI_BUILD_TESTS=OFF -DVORONOI_BUILD_PEERS=ON >/dev/null
cmake --build "$build" -j8 --target peers bitcheck >/dev/null
peers="$build/bench/peers/peers"

# The results are only worth recording for the library's real output.
"$build/bench/bitcheck" --expect bench/bitcheck.expected >/dev/null

if [ "$families" = all ]; then
  mapfile -t familyList < <("$peers" --list-families)
else
  IFS=, read -r -a familyList <<< "$families"
  known=$("$peers" --list-families)
  for f in "${familyList[@]}"; do
    grep -qx -- "$f" <<< "$known" || { echo "unknown family: $f" >&2; exit 2; }
  done
fi
# Uniform is the base of the ratio where CGAL degrades.
printf '%s\n' "${familyList[@]}" | grep -qx uniform || familyList=(uniform "${familyList[@]}")

mkdir -p "$out"
tsv="$out/families.tsv"
bench/machine-info.sh > "$out/families-machine.txt"
printf 'family\tn\tmethod\tstatus\treps\tmedian_s\tns_per_site\tsegments\n' > "$tsv"

# One cell: prints "ok <median seconds>" or "timeout", appends to the TSV.
# The process gets the cap plus room to build its input; the harness stops
# repeating once one run has taken a quarter of the cap.
runCell() {
  local family=$1 n=$2 method=$3 row status
  set +e
  row=$(timeout --kill-after=5 $((cap + 10)) "$peers" --dists none --families "$family" \
        --family-sizes "$n" --methods "$method" --no-memory --run-limit "$cap" | tail -n +2)
  status=$?
  set -e
  if [ $status -eq 0 ] && [ -z "$row" ]; then  # the method is not built in
    printf '%s\t%s\t%s\tmissing\t0\t\t\t\n' "$family" "$n" "$method" >> "$tsv"
    echo missing
    return
  fi
  if [ $status -ne 0 ]; then
    [ $status -eq 124 ] || [ $status -eq 137 ] || echo "$family $n $method: exit $status" >&2
    printf '%s\t%s\t%s\ttimeout\t0\t\t\t\n' "$family" "$n" "$method" >> "$tsv"
    echo timeout
    return
  fi
  # peers: set dist n method reps median_s ns_per_site segments length_sum peak_bytes
  IFS=$'\t' read -r _ _ _ _ reps median ns segments _ <<< "$row"
  # A run that finished past the cap, in the room left for the input, is
  # over the cap all the same; its time stays in the TSV.
  if awk -v t="$median" -v c="$cap" 'BEGIN { exit !(t > c) }'; then
    printf '%s\t%s\t%s\ttimeout\t%s\t%s\t%s\t%s\n' "$family" "$n" "$method" "$reps" "$median" \
      "$ns" "$segments" >> "$tsv"
    echo timeout
    return
  fi
  printf '%s\t%s\t%s\tok\t%s\t%s\t%s\t%s\n' "$family" "$n" "$method" "$reps" "$median" "$ns" \
    "$segments" >> "$tsv"
  echo "ok $median"
}

for family in "${familyList[@]}"; do
  for method in voronoi cgal; do
    previousN=0 previousSeconds=
    for n in "${sizeList[@]}"; do
      if [ "$previousSeconds" = timeout ] ||
         { [ -n "$previousSeconds" ] &&
           awk -v t="$previousSeconds" -v a="$previousN" -v b="$n" -v c="$cap" \
               'BEGIN { exit !(t * b / a > c) }'; }; then
        printf '%s\t%s\t%s\tskipped\t0\t\t\t\n' "$family" "$n" "$method" >> "$tsv"
        previousSeconds=timeout
        echo "$family $n $method: skipped (cannot fit in ${cap} s)" >&2
        continue
      fi
      result=$(runCell "$family" "$n" "$method")
      echo "$family $n $method: $result" >&2
      [ "$result" = missing ] && break
      previousN=$n
      previousSeconds=${result#ok }
    done
  done
done

python3 bench/families_report.py "$tsv" "$out/families-machine.txt" "$cap" > "$out/families.md"
cat "$out/families.md"
echo "wrote $out/families.md and $tsv" >&2
