#!/usr/bin/env bash
# Packs each browser-built game into the site: its program (.js, .wasm, worker), its data with
# the fonts it draws with as a preloaded package mounted at /run, and the pages.
# Usage: pack.sh WEB_DIR   (WEB_DIR/games is the build, WEB_DIR/site the result)
set -euo pipefail
WEB=$(realpath -m "$1")
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/scripts/ports/common.sh"
run="$WEB/games/run"
site="$WEB/site"
stage="$WEB/stage"
export NODE_PATH=/usr/share/nodejs
games=(varkon krobo sprintal mirefall zintar)
rm -rf "$site" "$stage"
mkdir -p "$site" "$stage"
port_fonts "$stage/fonts" "$ROOT/scripts/web/fonts.conf"
missing=0
for g in "${games[@]}"; do
  if [ ! -f "$run/$g/$g.wasm" ]; then
    echo "pack: $run/$g/$g.wasm is missing" >&2
    missing=1
    continue
  fi
  for f in "$g.js" "$g.wasm" "$g.worker.js"; do
    [ -f "$run/$g/$f" ] && cp "$run/$g/$f" "$site/"
  done
  # The data as the game finds it beside itself, without the program and what runs wrote.
  cp -a "$run/$g" "$stage/$g"
  rm -f "$stage/$g/$g".{js,wasm,worker.js} "$stage/$g/Log.txt" "$stage/$g"/*.log
  # Laid out as an installed game (program in /bin, data in /share/quintet/<game>), so it
  # writes only to its user folders, which the page keeps in the browser's storage.
  python3 /usr/share/emscripten/tools/file_packager.py "$site/$g.data" \
    --preload "$stage/$g@/share/quintet/$g" --preload "$stage/fonts@/fonts" \
    --js-output="$site/$g.data.js" --no-node 2> >(grep -v "Remember to build" >&2) >/dev/null
done
python3 "$ROOT/scripts/web/pages.py" "$site" "$ROOT/build/packaging/screenshots"
du -sh "$site"
exit $missing
