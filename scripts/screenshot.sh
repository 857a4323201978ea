#!/usr/bin/env bash
# Saves what the X server shows (e.g. an editor window under Xvfb) as an image.
# Usage: DISPLAY=:99 scripts/screenshot.sh out.png [WIDTHxHEIGHT+X+Y]
set -euo pipefail
: "${DISPLAY:?set DISPLAY to the X server to capture}"
out="${1:?usage: screenshot.sh OUTPUT.png [WIDTHxHEIGHT+X+Y]}"

if [ -n "${2:-}" ]; then
    import -window root -crop "$2" +repage "$out"
else
    import -window root "$out"
fi
