# Steps of a test stage (sourced by scripts/test.d/*.sh). Each step runs to
# its end whatever the earlier ones did; `finish` reports every step and
# fails the stage if any step failed.
#
#   step NAME COMMAND [ARG...]   run COMMAND (under set -e) as step NAME
#   note TEXT                    a line for the terminal as well as the log
#   finish                       report, record the counts, exit 0 or 1
#
# Counts: a step that runs ctest counts ctest's tests; any other step counts
# as one. scripts/run-tests sets VORONOI_PROGRESS (lines it shows while the
# stage runs) and VORONOI_COUNTS (where the stage's totals go); run alone, a
# stage prints everything and records nothing.
set -uo pipefail

steps_passed=0
steps_failed=0
step_results=()

note() {
  echo "$*"
  if [ -n "${VORONOI_PROGRESS:-}" ]; then echo "print $*" >>"$VORONOI_PROGRESS"; fi
}

step() {
  local name=$1
  shift
  local output rc start elapsed
  output=$(mktemp)
  start=$SECONDS
  echo "--- $name"
  if [ -n "${VORONOI_PROGRESS:-}" ]; then echo "step $name" >>"$VORONOI_PROGRESS"; fi
  ( set -euo pipefail; "$@" ) 2>&1 | tee "$output"
  rc=${PIPESTATUS[0]}
  elapsed=$((SECONDS - start))
  # ctest's closing line, e.g. "97% tests passed, 3 tests failed out of 87".
  local tests=0 failed=0 line
  while IFS= read -r line; do
    [[ $line =~ ^[0-9]+%\ tests\ passed,\ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]] || continue
    failed=$((failed + BASH_REMATCH[1]))
    tests=$((tests + BASH_REMATCH[2]))
  done <"$output"
  rm -f "$output"
  if [ "$tests" -gt 0 ]; then
    steps_passed=$((steps_passed + tests - failed))
    steps_failed=$((steps_failed + failed))
    # A step that failed after its tests passed (or before all of them ran)
    # still counts as a failure.
    if [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ]; then steps_failed=$((steps_failed + 1)); fi
  elif [ "$rc" -eq 0 ]; then
    steps_passed=$((steps_passed + 1))
  else
    steps_failed=$((steps_failed + 1))
  fi
  local counted=""
  [ "$tests" -gt 0 ] && counted=", $((tests - failed))/$tests tests passed"
  if [ "$rc" -eq 0 ]; then
    step_results+=("ok      $name (${elapsed} s$counted)")
    echo "--- $name: ok (${elapsed} s$counted)"
  else
    step_results+=("FAILED  $name (exit $rc, ${elapsed} s$counted)")
    echo "--- $name: FAILED (exit $rc, ${elapsed} s$counted)"
    note "step $name FAILED (exit $rc$counted)"
  fi
  return 0
}

finish() {
  echo "--- steps of this stage:"
  printf '  %s\n' "${step_results[@]}"
  echo "$steps_passed passed, $steps_failed failed"
  if [ -n "${VORONOI_COUNTS:-}" ]; then echo "$steps_passed $steps_failed" >"$VORONOI_COUNTS"; fi
  [ "$steps_failed" -eq 0 ]
  exit
}
