#!/usr/bin/env bash
# Cross-builds the Windows x64 VST3 bundle from the same sources with mingw-w64 (Release only:
# GNU ld takes many minutes over a Debug PE). With --with-tests it also builds the Windows host-level
# test program. Result: $HV52_WIN_BUILD/Halvorin52_artefacts/Release/VST3/HALVORIN 52.vst3
set -euo pipefail
source "$(dirname "$0")/env.sh"

HV52_WIN_BUILD="${HV52_WIN_BUILD:-$HV52_ROOT/build-win}"
HV52_MINGW_DEPS="${HV52_MINGW_DEPS:-$HOME/.cache/hv52-mingw-deps}"
with_tests=OFF
[ "${1:-}" = "--with-tests" ] && with_tests=ON

"$HV52_ROOT/scripts/setup.sh"

packages=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          mingw-w64-x86-64-dev libz-mingw-w64-dev dpkg-dev)
hv52_install_packages "${packages[@]}"

start=$SECONDS
"$HV52_ROOT/scripts/windows-deps.sh" "$HV52_MINGW_DEPS"

# The toolchain confines package lookups to the mingw sysroot, so JUCE's package is named directly;
# its prebuilt juceaide is a Linux program and runs during the cross-build.
cmake -S "$HV52_ROOT" -B "$HV52_WIN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$HV52_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 \
    -DHV52_MINGW_DEPS="$HV52_MINGW_DEPS" \
    -DHV52_BUILD_TESTS="$with_tests" -DHV52_BUILD_BENCHMARKS=OFF >/dev/null

targets=(Halvorin52_VST3)
[ "$with_tests" = ON ] && targets+=(HostTests)
cmake --build "$HV52_WIN_BUILD" -j "$HV52_JOBS" --target "${targets[@]}"

echo "Windows build took $((SECONDS - start)) s"
echo "Windows VST3 bundle: $HV52_WIN_BUILD/Halvorin52_artefacts/Release/VST3/HALVORIN 52.vst3"
