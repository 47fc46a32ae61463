#!/usr/bin/env bash
# The in-play CPU share of all five games beside the peer (blobwars, when installed), on an Xvfb
# display of 1280 x 1024 pinned to two cores, as the performance tables measure it.
# usage: bench/share_all.sh [build dir] [--old <old build dir>] [--repeats N] [--games a,b]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
[ $# -gt 0 ] && shift
exec taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x1024x24" \
  env SDL_VIDEODRIVER=x11 python3 "$here/host/cpu_share.py" inplay "$build" "$@"
