#!/usr/bin/env bash
# Builds the instrument, installs the VST3 bundle for the current user and starts the Standalone app.
set -euo pipefail
source "$(dirname "$0")/env.sh"

"$HV52_ROOT/scripts/setup.sh"
hv52_configure
cmake --build "$HV52_BUILD" -j "$HV52_JOBS" --target Halvorin52_VST3 Halvorin52_Standalone

artefacts="$HV52_BUILD/Halvorin52_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.local/bin"
rm -rf "$HOME/.vst3/HALVORIN 52.vst3"
cp -R "$artefacts/VST3/HALVORIN 52.vst3" "$HOME/.vst3/"
install -m 755 "$artefacts/Standalone/HALVORIN 52" "$HOME/.local/bin/halvorin52"

echo "Installed $HOME/.vst3/HALVORIN 52.vst3 and $HOME/.local/bin/halvorin52"
exec "$HOME/.local/bin/halvorin52"
