#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
set -euo pipefail
source "$(dirname "$0")/env.sh"

"$HV52_ROOT/scripts/setup.sh"
hv52_configure -DHV52_BUILD_TESTS=ON -DHV52_BUILD_BENCHMARKS=ON
cmake --build "$HV52_BUILD" -j "$HV52_JOBS"

# Editor and host-level tests need a display: give them a private Xvfb.
hv52_start_xvfb
trap '[ -z "$HV52_XVFB_PID" ] || kill "$HV52_XVFB_PID" 2>/dev/null || true' EXIT

cd "$HV52_BUILD"
ctest --output-on-failure -j "$HV52_JOBS"

# The Standalone app in a real window: a screenshot of each page, switched by a real click.
"$HV52_ROOT/scripts/screenshots.sh" "$HV52_BUILD/screenshots"

# The Windows x64 build of the same sources, checked under wine on the same display.
# HV52_SKIP_WINDOWS=1 leaves it out of quick local runs.
passed=$(($(ctest -N | sed -n 's/^Total Tests: //p') + 1))
if [ "${HV52_SKIP_WINDOWS:-0}" != 1 ]; then
    "$HV52_ROOT/scripts/test-windows.sh"
    passed=$((passed + 1))
fi

# Every step above stops the script on a failure, so reaching here means all of them passed.
echo "$passed passed, 0 failed"
