# Shared settings of the build scripts (sourced, not run).
# Some runners start without HOME; the caches below live under it.
HOME="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
export HOME
HV52_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HV52_BUILD="${HV52_BUILD:-$HV52_ROOT/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_SLOPPINESS=time_macros
export CCACHE_BASEDIR="$HV52_ROOT"
# Objects with debug information (the sanitized build's) would otherwise be cached per clone
# folder; a fresh clone elsewhere reuses them, with the other folder named in their debug info.
export CCACHE_NOHASHDIR=1
HV52_JOBS="${HV52_JOBS:-$(nproc)}"

hv52_configure() {
    cmake -S "$HV52_ROOT" -B "$HV52_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
}

# Runs apt-get (as root, through sudo if needed). Another package manager, such as the automatic
# update of a fresh machine, may hold apt's or dpkg's lock for minutes. The first try fails at
# once on a held lock, so that the wait can be announced; later tries let apt-get wait for dpkg's
# locks itself (DPkg::Lock::Timeout), and the package lists' lock of "update", which apt-get never
# waits for, is tried again every few seconds, until HV52_APT_LOCK_WAIT seconds (default 600).
hv52_apt() {
    local sudo="" wait="${HV52_APT_LOCK_WAIT:-600}" errors status told="" timeout=0
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    local deadline=$((SECONDS + wait))
    errors="$(mktemp)"
    while :; do
        status=0
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$timeout" "$@" 2>"$errors" || status=$?
        if [ "$status" -eq 0 ] || ! grep -qE 'Could not get lock|Unable to lock|Unable to acquire' "$errors"; then
            cat "$errors" >&2
            rm -f "$errors"
            return "$status"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            cat "$errors" >&2
            rm -f "$errors"
            echo "Another package manager has held the package lock for more than $wait s, so \"apt-get $*\"" \
                 "could not run. Let it finish (or stop it), then run this script again." >&2
            return "$status"
        fi
        if [ -z "$told" ]; then
            echo "Another package manager holds the package lock; waiting up to $wait s for it" \
                 "($(grep -m1 -o 'held by process.*' "$errors" || echo "apt-get $1"))" >&2
            told=yes
        else
            sleep 5
        fi
        timeout=$((deadline > SECONDS ? deadline - SECONDS : 0))
    done
}

# Installs the Debian packages of the list that are not installed yet.
hv52_install_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ "${#missing[@]}" -gt 0 ] || return 0
    echo "Installing ${missing[*]}"
    hv52_apt update -qq
    hv52_apt install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Starts a private Xvfb when no display is set and exports DISPLAY; HV52_XVFB_PID names the
# server (empty when an existing display is used), for the caller to stop. Xvfb picks a free
# display number itself and reports it once it accepts connections, so two runs side by side
# never share or race for one.
hv52_start_xvfb() {
    HV52_XVFB_PID=""
    [ -z "${DISPLAY:-}" ] || return 0
    local dir number=""
    dir="$(mktemp -d)"
    mkfifo "$dir/display"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
    HV52_XVFB_PID=$!
    # Returns when Xvfb writes its number, or at once if it ends without doing so.
    read -r number <"$dir/display" || true
    rm -rf "$dir"
    if [ -z "$number" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$number"
}
