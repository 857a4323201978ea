# Shared settings of the build scripts (sourced, not run).
# Some runners start without HOME; the caches below live under it.
HOME="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
export HOME
HV52_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HV52_BUILD="${HV52_BUILD:-$HV52_ROOT/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_SLOPPINESS=time_macros
export CCACHE_BASEDIR="$HV52_ROOT"
HV52_JOBS="${HV52_JOBS:-$(nproc)}"

hv52_configure() {
    cmake -S "$HV52_ROOT" -B "$HV52_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
}

# Installs the Debian packages of the list that are not installed yet.
hv52_install_packages() {
    local missing=() p sudo=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ "${#missing[@]}" -gt 0 ] || return 0
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
