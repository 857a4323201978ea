#!/usr/bin/env bash
# Runs the built UnitTests' concurrency test of the state, program and preset functions for
# minutes instead of seconds. Not part of the test command.
#
#   1. beside the audio and message threads, a worker calling getStateInformation (a host that
#      autosaves in the background);
#   2. the same with a worker calling setStateInformation (a host that restores in the background).
#
# Each run checks at its end that every state it captured loads back whole.
#
# Usage: scripts/stress-state.sh [seconds per run] [path to UnitTests]
#        (defaults: 300 and $HV52_BUILD/tests/UnitTests, the Release build of scripts/test.sh)
# Exits non-zero if either run failed.
set -euo pipefail
source "$(dirname "$0")/env.sh"

seconds="${1:-300}"
tests="${2:-$HV52_BUILD/tests/UnitTests}"
[ -x "$tests" ] || { echo "no UnitTests at $tests: build first (scripts/test.sh)" >&2; exit 1; }

report="$(mktemp "${TMPDIR:-/tmp}/hv52-stress-state.XXXXXX")"
trap 'rm -f "$report"' EXIT

failed=0
for workers in get set; do
    case "$workers" in
        get) what="getStateInformation" ;;
        set) what="setStateInformation" ;;
    esac
    echo "--- $seconds s with a worker calling $what"
    start=$SECONDS
    if HV52_CONCURRENCY_WORKERS="$workers" HV52_CONCURRENCY_SECONDS="$seconds" \
        "$tests" --gtest_filter='ConcurrentState.*' --gtest_brief=1 --gtest_output="xml:$report"; then
        echo "passed after $((SECONDS - start)) s ($(grep -o 'rounds: [^"]*' "$report"))"
    else
        echo "FAILED (exit $?) after $((SECONDS - start)) s"
        failed=$((failed + 1))
    fi
done
[ "$failed" -eq 0 ]
