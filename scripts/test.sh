#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
set -euo pipefail
source "$(dirname "$0")/env.sh"

"$HV52_ROOT/scripts/setup.sh"
start=$SECONDS
hv52_configure -DHV52_BUILD_TESTS=ON -DHV52_BUILD_BENCHMARKS=ON
cmake --build "$HV52_BUILD" -j "$HV52_JOBS"
echo "Build took $((SECONDS - start)) s"

# Editor and host-level tests need a display: give them a private Xvfb.
hv52_start_xvfb
trap '[ -z "$HV52_XVFB_PID" ] || kill "$HV52_XVFB_PID" 2>/dev/null || true' EXIT

cd "$HV52_BUILD"
ctest --output-on-failure -j "$HV52_JOBS"

# The Standalone app in a real window: a screenshot of each page, switched by a real click.
"$HV52_ROOT/scripts/screenshots.sh" "$HV52_BUILD/screenshots"

passed=$(($(ctest -N | sed -n 's/^Total Tests: //p') + 1))

# Builds the named test programs again with a sanitizer (the CMake option), in a tree of their
# own at -O1 with line tables for the reports (-g1 builds a quarter faster than -g), and runs
# them there. Every report aborts its test program, which fails the run.
run_sanitized() {
    local build="$1" option="$2" label="$3"
    shift 3
    cmake -S "$HV52_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        "-D$option=ON" -DHV52_BUILD_TESTS=ON -DHV52_BUILD_BENCHMARKS=OFF >/dev/null
    local start=$SECONDS
    cmake --build "$build" -j "$HV52_JOBS" --target "$@"
    echo "$label build took $((SECONDS - start)) s"
    (cd "$build" && ctest --output-on-failure -j "$HV52_JOBS" -R "^($(IFS='|'; echo "$*"))\$")
    passed=$((passed + $#))
}

# The unit, editor and host-level tests under AddressSanitizer and UndefinedBehaviorSanitizer.
# HV52_SKIP_SANITIZE=1 leaves them out of quick local runs.
if [ "${HV52_SKIP_SANITIZE:-0}" != 1 ]; then
    run_sanitized "${HV52_SANITIZE_BUILD:-$HV52_ROOT/build-sanitize}" HV52_SANITIZE "Sanitized" \
        UnitTests EditorTests HostTests
fi

# The unit and editor tests under ThreadSanitizer: among them, the concurrency test calls the
# state, program and preset functions from several threads beside the audio thread.
# HV52_SKIP_THREAD_SANITIZE=1 leaves them out of quick local runs.
if [ "${HV52_SKIP_THREAD_SANITIZE:-0}" != 1 ]; then
    run_sanitized "${HV52_TSAN_BUILD:-$HV52_ROOT/build-tsan}" HV52_THREAD_SANITIZE "Thread-sanitized" \
        UnitTests EditorTests
fi

# The Windows x64 build of the same sources, checked under wine on the same display.
# HV52_SKIP_WINDOWS=1 leaves it out of quick local runs.
if [ "${HV52_SKIP_WINDOWS:-0}" != 1 ]; then
    "$HV52_ROOT/scripts/test-windows.sh"
    passed=$((passed + 1))
fi

# Every step above stops the script on a failure, so reaching here means all of them passed.
echo "$passed passed, 0 failed"
