#!/usr/bin/env bash
# Opens the built Standalone app on the current display, takes a screenshot of each page
# and checks that a real click on "MATRIX" switched the page.
# Usage: DISPLAY=:N scripts/screenshots.sh [output folder]
set -euo pipefail
source "$(dirname "$0")/env.sh"
: "${DISPLAY:?set DISPLAY to the X server to use}"

app="$HV52_BUILD/Halvorin52_artefacts/Release/Standalone/HALVORIN 52"
out="${1:-$HV52_BUILD/screenshots}"
mkdir -p "$out"

# A private home keeps the app's settings and the user's presets out of the picture.
home="$(mktemp -d)"
HOME="$home" "$app" >/dev/null 2>&1 &
app_pid=$!
trap 'kill "$app_pid" 2>/dev/null || true; rm -rf "$home"' EXIT

window=$(timeout 30 xdotool search --sync --name "^HALVORIN 52$" | head -n 1)
sleep 2

# The editor sits inside the app window below its title bar.
read -r window_x window_y < <(xdotool getwindowgeometry "$window" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
read -r _ window_height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
editor_x=$((window_x + 1))
editor_y=$((window_y + window_height - 881))

pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }

import -window root "$out/sound-page.png"
xdotool mousemove --sync $((editor_x + 1035)) $((editor_y + 34)) click 1
sleep 1
import -window root "$out/matrix-page.png"

# The page button that is on has a cyan-tinted body (0x4c00e5ff over the panel colour).
before=$(pixel "$out/sound-page.png" $((editor_x + 1000)) $((editor_y + 22)))
after=$(pixel "$out/matrix-page.png" $((editor_x + 1000)) $((editor_y + 22)))
echo "MATRIX button body: $before before the click, $after after"
if [ "$before" = "$after" ]; then
    echo "The click on MATRIX did not switch the page" >&2
    exit 1
fi
echo "Screenshots: $out/sound-page.png $out/matrix-page.png"
