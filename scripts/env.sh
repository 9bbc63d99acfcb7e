# Shared by the scripts: one compiler cache for every checkout, and as many jobs as the machine has cores
# that nothing else keeps busy.
export CCACHE_DIR=${CCACHE_DIR:-/work/.ccache}
[ -d "$(dirname "$CCACHE_DIR")" ] && [ -w "$(dirname "$CCACHE_DIR")" ] || export CCACHE_DIR="$HOME/.cache/ccache"
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Every checkout builds with the same relative paths, so that one checkout's objects serve the others.
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
# QZ_JOBS sets the jobs of the builds and test runs; by default every core less those that the load average
# shows busy, and at least two.
if [ -z "${QZ_JOBS:-}" ]; then
  qz_cores=$(nproc)
  qz_busy=$(awk '{ printf "%d", $1 + 0.5 }' /proc/loadavg 2>/dev/null || echo 0)
  QZ_JOBS=$(( qz_cores - qz_busy > 2 ? qz_cores - qz_busy : 2 ))
fi
export QZ_JOBS
qz_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# qz_configure PRESET: configures the preset's build folder once.
qz_configure() {
  local preset=$1 dir
  dir=$(python3 -c "import json,sys; p={c['name']:c for c in json.load(open('$qz_root/CMakePresets.json'))['configurePresets']}; print(p[sys.argv[1]]['binaryDir'].replace('\${sourceDir}', '$qz_root'))" "$preset")
  [ -f "$dir/build.ninja" ] || cmake --preset "$preset" -S "$qz_root" >/dev/null
  echo "$dir"
}
