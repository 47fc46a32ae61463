#!/usr/bin/env bash
# Packs each cross-built game as a folder a player unzips anywhere: the .exe beside its data,
# the fonts it draws with and the font configuration that points at them; and one folder with
# the launcher beside all five. Usage: pack.sh WIN_DIR
set -euo pipefail
WIN=$(realpath -m "$1")
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/scripts/ports/common.sh"
run="$WIN/games/run"
dist="$WIN/dist"
games=(varkon krobo sprintal mirefall zintar)
rm -rf "$dist"
mkdir -p "$dist"

add_fonts() { # folder
  port_fonts "$1/fonts" "$ROOT/scripts/windows/fonts.conf"
}

missing=0
for g in "${games[@]}"; do
  if [ ! -f "$run/$g/$g.exe" ]; then
    echo "pack: $run/$g/$g.exe is missing" >&2
    missing=1
    continue
  fi
  cp -a "$run/$g" "$dist/$g"
  rm -f "$dist/$g/Log.txt"
  i686-w64-mingw32-strip "$dist/$g/$g.exe"
  add_fonts "$dist/$g"
  (cd "$dist" && cmake -E tar cf "$g-windows-i686.zip" --format=zip "$g")
done

all="$dist/arcade-quintet"
mkdir -p "$all"
for g in "${games[@]}"; do [ -d "$dist/$g" ] && cp -a "$dist/$g" "$all/$g"; done
cp "$run/quintet-launcher.exe" "$all/"
# The tiles' screenshots and icons, from the native build's packaging.
mkdir -p "$all/screenshots" "$all/icons"
for g in "${games[@]}"; do
  shot="$ROOT/build/packaging/screenshots/$g.png"
  icon="$ROOT/build/packaging/hicolor/256x256/apps/quintet-$g.png"
  [ -f "$shot" ] && cp "$shot" "$all/screenshots/"
  [ -f "$icon" ] && cp "$icon" "$all/icons/"
done
i686-w64-mingw32-strip "$all/quintet-launcher.exe"
add_fonts "$all"
(cd "$dist" && cmake -E tar cf "arcade-quintet-windows-i686.zip" --format=zip arcade-quintet)
ls -l "$dist"/*.zip
exit $missing
