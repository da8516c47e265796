# Hardening: a bounded fuzz run (libFuzzer, ASan, UBSan), the concurrency
# test under ThreadSanitizer and the API tests under valgrind memcheck.
# VORONOI_FUZZ_SECONDS sets the fuzz run's length (default 150),
# VORONOI_GRAPH_FUZZ_SECONDS the graph library's (default 60).
source "$(dirname "${BASH_SOURCE[0]}")/../lib/steps.bash"

# fuzz FUZZER RUN_DIR SECONDS: new inputs go to a scratch corpus; the
# checked-in seeds stay as they are.
fuzz() {
  local fuzzer=$1 run_dir=$2 seconds=$3 jobs rc=0
  rm -rf "$run_dir"
  mkdir -p "$run_dir/corpus" "$run_dir/artifacts"
  jobs=$(nproc)
  [ "$jobs" -gt 8 ] && jobs=8
  echo "$fuzzer: $seconds s on $jobs processes, log in $run_dir/fuzz.log"
  "build/fuzz/fuzz/$fuzzer" -fork="$jobs" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$run_dir/artifacts/" \
    -print_final_stats=1 "$run_dir/corpus" fuzz/corpus >"$run_dir/fuzz.log" 2>&1 || rc=$?
  grep -E '^#[0-9]+' "$run_dir/fuzz.log" | tail -1 || true
  if [ "$rc" -ne 0 ] || ls "$run_dir/artifacts/"* >/dev/null 2>&1; then
    grep -v '^#' "$run_dir/fuzz.log" | tail -80
    note "$fuzzer finding (exit $rc); reproducer in $PWD/$run_dir/artifacts/"
    # The reproducer's bytes on the terminal too, for runs whose files are
    # not kept: base64 -d of the line gives the input back.
    local artifact
    for artifact in "$run_dir/artifacts/"*; do
      [ -f "$artifact" ] && note "${artifact##*/} (base64): $(base64 -w0 "$artifact" | head -c 20000)"
    done
    return 1
  fi
}

build_fuzzers() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
}

memcheck() {
  cmake --preset default >/dev/null
  cmake --build --preset default --target api_tests
  valgrind -q --error-exitcode=1 --leak-check=full build/default/tests/api_tests
}

step packages scripts/ensure-packages clang clang-14 libclang-rt-14-dev valgrind
step "fuzzers build" build_fuzzers
step fuzz fuzz voronoi_fuzzer build/fuzz-run "${VORONOI_FUZZ_SECONDS:-150}"
step "fuzz the graph library" fuzz graph_fuzzer build/graph-fuzz-run "${VORONOI_GRAPH_FUZZ_SECONDS:-60}"
step ThreadSanitizer cmake --workflow --preset tsan
step "valgrind memcheck" memcheck
finish
