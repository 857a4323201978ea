#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine needs to build and test HALVORIN 52.
set -euo pipefail
source "$(dirname "$0")/env.sh"

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    juce-modules-source juce-modules-source-data
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxcomposite-dev libxext-dev libgl-dev
    googletest libgtest-dev libbenchmark-dev
    xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core
)

hv52_install_packages "${packages[@]}"
