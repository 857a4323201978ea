# Shared settings of the build scripts (sourced, not run).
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
