#!/usr/bin/env bash
# Cross-builds, for 64-bit Windows, the image libraries that Debian's JUCE takes from the system
# (libjpeg and libpng; zlib comes from the libz-mingw-w64-dev package) out of Debian's own source
# packages, as static libraries into a prefix. A stamp file makes later runs skip the work.
#
# Usage: scripts/windows-deps.sh [prefix]    (default: $HV52_MINGW_DEPS or ~/.cache/hv52-mingw-deps)
# Needs the mingw-w64 compilers, cmake, ninja and dpkg-dev (scripts/build-windows.sh installs them).
set -euo pipefail
source "$(dirname "$0")/env.sh"

prefix="${1:-${HV52_MINGW_DEPS:-$HOME/.cache/hv52-mingw-deps}}"
toolchain="$HV52_ROOT/cmake/mingw-w64-x86_64.cmake"
source_packages=(libjpeg-turbo libpng1.6)

# The stamp names everything the result depends on: this script, the toolchain file and the compiler.
fingerprint="$( { cat "$0" "$toolchain"; x86_64-w64-mingw32-gcc-posix --version | head -n1; } | sha256sum | cut -c1-16)"
stamp="$prefix/.hv52-deps-$fingerprint"
if [ -e "$stamp" ]; then
    echo "windows-deps: up to date in $prefix"
    exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# apt-get source needs a deb-src line; ours lives in its own file so the system's sources stay
# untouched, and points at the archive that already serves this system's main packages.
src_list=/etc/apt/sources.list.d/hv52-deb-src.sources
if ! grep -qs '^Types: deb-src' "$src_list"; then
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    archive="$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' \
               | awk -v suite="$codename" '$2 == suite && $3 == "main" { print $1; exit }')"
    if [ -z "$archive" ]; then
        echo "windows-deps: no apt source serves $codename main; cannot fetch source packages" >&2
        exit 1
    fi
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$archive" "$codename" | $sudo tee "$src_list" >/dev/null
    hv52_apt update -qq
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# apt downloads as its sandbox user when it may write there.
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$work"; fi
cd "$work"
apt-get source -qq "${source_packages[@]}" >/dev/null

rm -rf "$prefix"

mkdir -p "$prefix/include" "$prefix/lib"

# Configures with the project's toolchain and builds one static library target.
cross_build() {
    local src="$1" build="$2" target="$3"
    shift 3
    cmake -S "$src" -B "$build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$work/unused" "$@" >/dev/null
    cmake --build "$build" -j "$HV52_JOBS" --target "$target" >/dev/null
}

# libjpeg-turbo: the static library alone, without SIMD (that would need nasm) or the TurboJPEG API.
jpeg_src="$(find . -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)"
cross_build "$jpeg_src" build-jpeg jpeg-static \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
install -m 644 build-jpeg/libjpeg.a "$prefix/lib/"
# JUCE defines JPEG_INTERNALS, so jpeglib.h pulls in the private jpegint.h too.
install -m 644 "$jpeg_src"/{jpeglib.h,jmorecfg.h,jerror.h,jpegint.h} build-jpeg/jconfig.h "$prefix/include/"
# JUCE includes jpeglib.h inside a namespace after <windows.h>, whose rpcndr.h already declares
# `boolean`; libjpeg then skips its own typedef and JUCE's `using jpeglibNamespace::boolean` fails.
# Declaring it unconditionally (the same type, in another scope) satisfies both.
sed -i 's|^#ifndef __RPCNDR_H__.*$|#if 1 /* boolean declared in every scope, as JUCE needs */|' "$prefix/include/jconfig.h"
grep -q 'boolean declared in every scope' "$prefix/include/jconfig.h" || {
    echo "windows-deps: the boolean declaration in jconfig.h was not found" >&2
    exit 1
}

# libpng, static, against the mingw zlib.
png_src="$(find . -maxdepth 1 -type d -name 'libpng1.6-*' | head -n1)"
cross_build "$png_src" build-png png_static \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a
install -m 644 build-png/libpng16.a "$prefix/lib/libpng.a"
install -m 644 "$png_src"/{png.h,pngconf.h} build-png/pnglibconf.h "$prefix/include/"

rm -f "$prefix"/.hv52-deps-*
touch "$stamp"
echo "windows-deps: built $(ls "$prefix/lib" | tr '\n' ' ')into $prefix"
