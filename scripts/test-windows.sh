#!/usr/bin/env bash
# Cross-builds the Windows VST3 and the Windows host-level tests, checks what the DLL exports and
# imports, then runs the host tests under wine in a fresh prefix with a display (the one set, or
# a private Xvfb). Called by scripts/test.sh unless HV52_SKIP_WINDOWS=1.
set -euo pipefail
source "$(dirname "$0")/env.sh"

HV52_WIN_BUILD="${HV52_WIN_BUILD:-$HV52_ROOT/build-win}"
export HV52_WIN_BUILD

# wine's Direct3D and DXGI run on OpenGL: without Mesa's drivers DXGI finds no adapter.
packages=(wine wine64 libgl1 libgl1-mesa-dri xvfb xauth)
hv52_install_packages "${packages[@]}"

"$HV52_ROOT/scripts/build-windows.sh" --with-tests

dll="$HV52_WIN_BUILD/Halvorin52_artefacts/Release/VST3/HALVORIN 52.vst3/Contents/x86_64-win/HALVORIN 52.vst3"
host_tests="$HV52_WIN_BUILD/tests/HostTests_artefacts/Release/HostTests.exe"

# --- The module's interface: exactly the three VST3 entry points, and only system DLLs imported
# (a libstdc++, libgcc, winpthread, zlib or libpng DLL here would be missing on a user's machine).
headers="$(x86_64-w64-mingw32-objdump -p "$dll")"
exports="$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | sed -n 's/^\s*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')"
imports="$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | sort -f | tr '\n' ' ')"
echo "Exports: $exports"
echo "Imports: $imports"

status=0
if [ "$exports" != "ExitDll GetPluginFactory InitDll " ]; then
    echo "FAIL: the DLL must export exactly ExitDll, GetPluginFactory and InitDll" >&2
    status=1
fi
system_dlls=" advapi32 bcrypt comctl32 comdlg32 crypt32 d2d1 d3d11 dwmapi dwrite dxgi gdi32 gdiplus imm32
              iphlpapi kernel32 msvcrt ole32 oleaut32 opengl32 rpcrt4 setupapi shell32 shlwapi ucrtbase
              user32 uxtheme version winhttp wininet winmm ws2_32 wsock32 "
system_dlls="$(tr -s ' \n' '  ' <<<"$system_dlls")"
for name in $imports; do
    base="$(tr '[:upper:]' '[:lower:]' <<<"${name%.*}")"
    case "$base" in
        api-ms-win-*) continue ;;
    esac
    if [[ "$system_dlls" != *" $base "* ]]; then
        echo "FAIL: the DLL imports $name, which is not part of Windows" >&2
        status=1
    fi
done

# --- The host-level tests under wine, in a prefix of their own that is thrown away afterwards.
export WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/hv52-wine.XXXXXX")"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko install prompts (the tests need neither .NET nor a browser), and no menu
# entries or file associations written into the Linux home.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
HV52_XVFB_PID=""
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"; [ -z "$HV52_XVFB_PID" ] || kill "$HV52_XVFB_PID" 2>/dev/null || true' EXIT

# wine64 prints a note that the 32-bit wine is missing, which 64-bit programs do not need.
filter_wine_noise() {
    grep -v -e 'wine32 is missing' -e 'multiarch needs to be enabled' -e 'dpkg --add-architecture i386' \
            -e 'apt-get install wine32' -e 'syswow64.*rundll32.exe' || true
}

# Everything from creating the prefix to stopping its wineserver runs against one display: wine's
# desktop process keeps the display it started with, and without it DXGI finds no adapter and
# JUCE 7.0.5's window code dereferences a null factory.
run_wine_tests() {
    local start=$SECONDS result=0
    wineboot --init > >(filter_wine_noise) 2>&1
    wineserver -w
    # wine links the profile's Documents (and Desktop, Music, ...) to the Linux home; real folders
    # keep user presets written by a test inside the throw-away prefix.
    local folder
    for folder in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$folder" ]; then rm "$folder"; mkdir "$folder"; fi
    done
    echo "Wine prefix ready in $((SECONDS - start)) s"

    start=$SECONDS
    wine "$host_tests" --gtest_brief=1 "$(winepath -w "$dll")" 2> >(filter_wine_noise >&2) || result=1
    echo "Windows host tests took $((SECONDS - start)) s"
    wineserver -k 2>/dev/null || true
    return "$result"
}

hv52_start_xvfb
run_wine_tests || status=1

exit "$status"
