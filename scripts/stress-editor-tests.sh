#!/usr/bin/env bash
# Runs the built EditorTests on a machine made busy on purpose, to show they do not depend on
# timing or on folders shared between runs. Not part of the test command.
#
#   1. one busy loop per core, and EditorTests 20 times one after another beside them;
#   2. with the loops still running, 8 copies of EditorTests, started 4 at a time.
#
# Usage: scripts/stress-editor-tests.sh [path to EditorTests]   (default: $HV52_BUILD/tests/EditorTests)
# Needs a built tree (scripts/test.sh builds one). Exits non-zero if any run failed.
set -euo pipefail
source "$(dirname "$0")/env.sh"

tests="${1:-$HV52_BUILD/tests/EditorTests}"
[ -x "$tests" ] || { echo "no EditorTests at $tests: build first (scripts/test.sh)" >&2; exit 1; }
runs="${HV52_STRESS_RUNS:-20}"

logs="$(mktemp -d "${TMPDIR:-/tmp}/hv52-stress.XXXXXX")"
busy_pids=()
cleanup() {
    local pid
    for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -z "${HV52_XVFB_PID:-}" ] || kill "$HV52_XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

hv52_start_xvfb

cores="$(nproc)"
for _ in $(seq "$cores"); do
    ( while :; do :; done ) &
    busy_pids+=($!)
done
echo "$cores busy loops running; logs in $logs"

failed=0

# Runs one copy with its own log; prints a line and the failing tests when it fails.
run_one() {
    local name="$1" status=0
    "$tests" --gtest_brief=1 >"$logs/$name.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        echo "$name: passed"
    else
        echo "$name: FAILED (exit $status)"
        grep -E '^\[  FAILED  \]|Failure' "$logs/$name.log" | head -n 20 | sed 's/^/    /'
    fi
    return "$status"
}

echo "--- $runs runs one after another"
for i in $(seq "$runs"); do
    run_one "serial-$i" || failed=$((failed + 1))
done

echo "--- 8 copies, 4 at a time"
for wave in 1 2; do
    pids=()
    for copy in 1 2 3 4; do
        run_one "parallel-$wave-$copy" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || failed=$((failed + 1))
    done
done

total=$((runs + 8))
echo "$((total - failed)) of $total runs passed"
[ "$failed" -eq 0 ]
