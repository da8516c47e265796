#!/usr/bin/env bash
# The test stages' step library: every step runs whatever the earlier ones
# did, ctest's closing line counts as its tests, any other step as one, and
# a stage with a failed step fails with the counts recorded for run-tests.
set -euo pipefail
lib=$(cd "$(dirname "$0")/../lib" && pwd)/steps.bash
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "steps_test: $*" >&2; exit 1; }

# stage NAME BODY: runs a stage made of BODY; its output, status and counts.
stage() {
  printf 'source "%s"\n%s\nfinish\n' "$lib" "$2" >"$work/$1.sh"
  : >"$work/$1.progress"
  local rc=0
  VORONOI_PROGRESS="$work/$1.progress" VORONOI_COUNTS="$work/$1.counts" \
    bash "$work/$1.sh" >"$work/$1.log" 2>&1 || rc=$?
  echo "$rc" >"$work/$1.status"
}
expect() { # NAME STATUS COUNTS
  [ "$(cat "$work/$1.status")" = "$2" ] || fail "$1: exit $(cat "$work/$1.status"), expected $2"
  [ "$(cat "$work/$1.counts")" = "$3" ] || fail "$1: counts '$(cat "$work/$1.counts")', expected '$3'"
}

stage passing 'step one true
step tests echo "100% tests passed, 0 tests failed out of 7"'
expect passing 0 "8 0"

stage failing 'step first false
step tests bash -c "echo \"97% tests passed, 1 tests failed out of 30\"; exit 8"
step after touch "'"$work"'/after-ran"
stops_at_false() { false; touch "'"$work"'/not-reached"; }
step "set -e holds inside a step" stops_at_false'
expect failing 1 "30 3"
[ -e "$work/after-ran" ] || fail "a step after a failed one did not run"
[ ! -e "$work/not-reached" ] || fail "a step went on after a failing command"
grep -q '^print step first FAILED' "$work/failing.progress" || fail "the failed step is not in the progress lines"
grep -q '^step after$' "$work/failing.progress" || fail "the running step is not in the progress lines"

# Tests that passed in a step that failed afterwards: the step counts as failed too.
stage late 'step tests bash -c "echo \"100% tests passed, 0 tests failed out of 4\"; exit 2"'
expect late 1 "4 1"
echo "steps_test: ok"
