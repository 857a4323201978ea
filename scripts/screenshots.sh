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

# Waits until a command succeeds. The app answers in its own time, which a busy machine
# stretches; the limit only ends a run that would otherwise hang.
wait_for() {
    local deadline=$((SECONDS + 120))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

window=$(timeout 120 xdotool search --sync --name "^HALVORIN 52$" | head -n 1)

# The editor sits inside the app window below its title bar.
read -r window_x window_y < <(xdotool getwindowgeometry "$window" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
read -r _ window_height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
editor_x=$((window_x + 1))
editor_y=$((window_y + window_height - 881))

pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
screen_pixel() {
    import -window root -crop "1x1+$1+$2" +repage png:- | convert png:- -format "%[hex:p{0,0}]" info: | cut -c1-6
}

# The MATRIX button's body, and the caption bar of the panel below it, which the SOUND page
# draws cyan and the MATRIX page green, where the pointer's hover cannot reach.
button_x=$((editor_x + 1000))
button_y=$((editor_y + 22))
bar_x=$((editor_x + 33))
bar_y=$((editor_y + 446))

# The screen is black there until the app has drawn.
drawn() { [ "$(screen_pixel "$button_x" "$button_y")" != 000000 ]; }
wait_for drawn || { echo "The app never drew its window" >&2; exit 1; }
import -window root "$out/sound-page.png"
button_before=$(pixel "$out/sound-page.png" "$button_x" "$button_y")
bar_before=$(pixel "$out/sound-page.png" "$bar_x" "$bar_y")

xdotool mousemove --sync $((editor_x + 1035)) $((editor_y + 34)) click 1
switched() { [ "$(screen_pixel "$bar_x" "$bar_y")" != "$bar_before" ]; }
wait_for switched || true
import -window root "$out/matrix-page.png"
button_after=$(pixel "$out/matrix-page.png" "$button_x" "$button_y")
bar_after=$(pixel "$out/matrix-page.png" "$bar_x" "$bar_y")

# The page button that is on has a cyan-tinted body (0x4c00e5ff over the panel colour).
echo "MATRIX button body: $button_before before the click, $button_after after"
echo "Filter / matrix panel caption bar: $bar_before before the click, $bar_after after"
if [ "$button_before" = "$button_after" ] || [ "$bar_before" = "$bar_after" ]; then
    echo "The click on MATRIX did not switch the page" >&2
    exit 1
fi
echo "Screenshots: $out/sound-page.png $out/matrix-page.png"
