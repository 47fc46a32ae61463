#!/bin/sh
# Installs the build into a fresh prefix, then starts every installed program from another
# folder: it must find its data under share/quintet/<game>/ and write nothing there.
# usage: install_test.sh <build dir> <cmake> <installed game>... -- <game started>...
set -u
build=$1
cmake=$2
shift 2
installed=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    installed="$installed $1"
    shift
done
[ $# -gt 0 ] && shift
started="$*"
prefix=$(mktemp -d "${TMPDIR:-/tmp}/quintet-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
if ! "$cmake" --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1; then
    cat "$prefix/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
fail=0
for game in $installed; do
    data="$prefix/share/quintet/$game"
    for f in "bin/quintet-$game" "share/applications/quintet-$game.desktop" \
             "share/metainfo/example.arcade_quintet.$game.metainfo.xml" \
             "share/icons/hicolor/16x16/apps/quintet-$game.png" \
             "share/icons/hicolor/256x256/apps/quintet-$game.png"; do
        [ -e "$prefix/$f" ] || { echo "FAIL: $f is not installed"; fail=1; }
    done
    [ -d "$data" ] && [ -n "$(ls -A "$data")" ] || { echo "FAIL: no data in share/quintet/$game"; fail=1; }
    [ ! -e "$data/$game" ] || { echo "FAIL: the program was copied into its data folder"; fail=1; }
done
# A headless run of a few ticks from / with private user folders; stdout+stderr to $2.
run_headless() {
    (cd / && env HOME="$prefix/home" XDG_CONFIG_HOME="$prefix/home/config" \
        XDG_STATE_HOME="$prefix/home/state" XDG_DATA_HOME="$prefix/home/data" \
        XDG_RUNTIME_DIR="$prefix/home/run" \
        QUINTET_HEADLESS=1 QUINTET_FAST=1 QUINTET_TICKS=5 QUINTET_SEED=1 QUINTET_STATE="$3" \
        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$1") >"$2" 2>&1
}
mkdir -p "$prefix/home/run"
chmod 700 "$prefix/home/run"
for game in $started; do
    bin="$prefix/bin/quintet-$game"
    data="$prefix/share/quintet/$game"
    "$bin" --version | grep -q "^quintet-$game " || { echo "FAIL: quintet-$game --version"; fail=1; }
    before_data=$(cd "$data" && find . | sort)
    before_bin=$(cd "$prefix/bin" && find . | sort)
    # The same run from the run folder says what a run that finds its data prints.
    run_headless "$build/run/$game/$game" "$prefix/$game.ref.log" "$prefix/$game.ref.json"
    run_headless "$bin" "$prefix/$game.log" "$prefix/$game.json"
    rc=$?
    if [ $rc -ne 0 ] || [ ! -s "$prefix/$game.json" ] || ! cmp -s "$prefix/$game.log" "$prefix/$game.ref.log"; then
        cat "$prefix/$game.log"
        echo "FAIL: installed $game ended with $rc or printed other than from its run folder"
        fail=1
        continue
    fi
    cmp -s "$prefix/$game.json" "$prefix/$game.ref.json" ||
        { echo "FAIL: installed $game ended in another state than from its run folder"; fail=1; }
    [ "$before_data" = "$(cd "$data" && find . | sort)" ] ||
        { echo "FAIL: $game wrote into its installed data folder"; fail=1; }
    [ "$before_bin" = "$(cd "$prefix/bin" && find . | sort)" ] ||
        { echo "FAIL: $game wrote into bin/"; fail=1; }
done
[ $fail -eq 0 ] || exit 1
echo "installed:$installed; started: $started"
