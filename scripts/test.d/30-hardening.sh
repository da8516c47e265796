# Hardening: a bounded fuzz run (libFuzzer, ASan, UBSan), the concurrency
# test under ThreadSanitizer and the API tests under valgrind memcheck.
# VORONOI_FUZZ_SECONDS sets the fuzz run's length (default 150),
# VORONOI_GRAPH_FUZZ_SECONDS the graph library's (default 60).
set -euo pipefail
scripts/ensure-packages clang clang-14 libclang-rt-14-dev valgrind

echo "--- fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
run_dir=build/fuzz-run
rm -rf "$run_dir"
mkdir -p "$run_dir/corpus" "$run_dir/artifacts"
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
# New inputs go to the scratch corpus; the checked-in seeds stay as they are.
fuzz_rc=0
build/fuzz/fuzz/voronoi_fuzzer -fork="$jobs" -max_total_time="${VORONOI_FUZZ_SECONDS:-150}" \
  -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$run_dir/artifacts/" \
  -print_final_stats=1 "$run_dir/corpus" fuzz/corpus >"$run_dir/fuzz.log" 2>&1 || fuzz_rc=$?
grep -E '^#[0-9]+' "$run_dir/fuzz.log" | tail -1 || true
if [ "$fuzz_rc" -ne 0 ] || ls "$run_dir/artifacts/"* >/dev/null 2>&1; then
  grep -v '^#' "$run_dir/fuzz.log" | tail -80
  echo "fuzzer finding (exit $fuzz_rc); reproducer in $run_dir/artifacts/" >&2
  exit 1
fi

echo "--- fuzz the graph library"
graph_dir=build/graph-fuzz-run
rm -rf "$graph_dir"
mkdir -p "$graph_dir/corpus" "$graph_dir/artifacts"
graph_rc=0
build/fuzz/fuzz/graph_fuzzer -fork="$jobs" -max_total_time="${VORONOI_GRAPH_FUZZ_SECONDS:-60}" \
  -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$graph_dir/artifacts/" \
  -print_final_stats=1 "$graph_dir/corpus" fuzz/corpus >"$graph_dir/fuzz.log" 2>&1 || graph_rc=$?
grep -E '^#[0-9]+' "$graph_dir/fuzz.log" | tail -1 || true
if [ "$graph_rc" -ne 0 ] || ls "$graph_dir/artifacts/"* >/dev/null 2>&1; then
  grep -v '^#' "$graph_dir/fuzz.log" | tail -80
  echo "graph fuzzer finding (exit $graph_rc); reproducer in $graph_dir/artifacts/" >&2
  exit 1
fi

echo "--- ThreadSanitizer"
cmake --workflow --preset tsan

echo "--- valgrind memcheck"
cmake --preset default >/dev/null
cmake --build --preset default --target api_tests
valgrind -q --error-exitcode=1 --leak-check=full build/default/tests/api_tests
