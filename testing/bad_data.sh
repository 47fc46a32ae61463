#!/usr/bin/env bash
# Starts every built game headless from a copy of its run folder with each kind of bad data
# file (and bad automation input) and fails on a signal, a sanitizer report, a hang or a
# failure without a message. Usage: testing/bad_data.sh BUILD_DIR
set -u

build=${1:?usage: bad_data.sh BUILD_DIR}
src=$(cd "$(dirname "$0")/.." && pwd)
run="$build/run"
limit=${BAD_DATA_TIMEOUT:-20}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quintet-bad-data.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export QUINTET_HEADLESS=1 QUINTET_FAST=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
unset QUINTET_TICKS QUINTET_SEED QUINTET_INPUT QUINTET_SHOT QUINTET_STATE
# User folders of the check's own: no settings of the player are read or changed, and a copy
# of a game the player has open does not turn these runs into second instances.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" XDG_STATE_HOME="$scratch/home/state"
export XDG_DATA_HOME="$scratch/home/data" XDG_CACHE_HOME="$scratch/home/cache" XDG_RUNTIME_DIR="$scratch/home/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# game -> the files spoiled (one of each kind the game reads) and a script reaching play.
declare -A files=(
  [sprintal]="data/levels/level.txt data/images/bo/1.bmp data/images/food/1.bmp"
  [zintar]="Levels/Level1.lev Font.ofi Font.bmp Images/sky.tga Images/man_r.tga"
  [mirefall]="data/gfx/000.jpg data/gfx/num0.tga data/gfx/Titul.jpg data/music/2.mod data/music/EndGame.xm data/sound/Fall.wav data/sound/Boom.mp3"
  [krobo]="data/resources.asdb data/maps/level1.map data/sounds/pickup.wav data/particles/bonus.pss"
  [varkon]="properties/resources.xml images/background.jpg images/DP_c1.tga images/Ele_c1.gif images/Grif_f1.png fonts/ArialBlack16Bold.txt fonts/ArialBlack16Bold.png sounds/dp_fire.ogg sounds/dp_cut.au sounds/grif_hit.wav music/intro music/1"
)
declare -A scripts=(
  [sprintal]=$'5 key down RETURN\n6 key up RETURN\n8 key down RIGHT\n'
  [zintar]=$'2 mouse move 392 262\n3 mouse down left\n'
  [mirefall]=$'2 key down RETURN\n3 key up RETURN\n'
  [krobo]=$'2 mouse move 320 203\n4 mouse down left\n6 mouse up left\n8 key down RIGHT\n'
  [varkon]=$'2 key down RETURN\n3 key up RETURN\n6 key down RETURN\n7 key up RETURN\n9 key down RIGHT\n'
)
# Files a game reads only late in play, with the script that gets there ("# ticks: N" on its
# first line): GAME:FILE -> a script under the game's tests/scripts/.
declare -A late_files=(
  [mirefall:data/sound/Fall.wav]=fall [mirefall:data/sound/Boom.mp3]=fall
  [mirefall:data/music/EndGame.xm]=end
)
# game -> its log, which must name a file spoiled as a folder after the run (the game logs it
# as missing: proof that the run reached it).
declare -A reach_logs=([mirefall]=Log.txt)
kinds="folder fifo dev-zero empty truncated garbage"

spoil() {  # FILE KIND
    local f=$1 kind=$2 size
    size=$(stat -c %s "$f")
    rm -f "$f"
    case $kind in
        folder) mkdir -p "$f/inside" ;;
        fifo) mkfifo "$f" ;;
        dev-zero) ln -s /dev/zero "$f" ;;
        empty) : >"$f" ;;
        truncated) head -c $((size / 3)) "$work/orig" >"$f" ;;
        garbage) head -c "$size" /dev/urandom >"$f" ;;
    esac
}

failures=0
report() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# check GAME LABEL FOLDER [VAR=VALUE...]: one run, judged by its exit and its stderr.
check() {
    local game=$1 label=$2 folder=$3
    shift 3
    local err="$scratch/$game.err" code
    (cd "$folder" && env "$@" timeout -k 2 "$limit" "./$game" </dev/null >/dev/null 2>"$err")
    code=$?
    if [ $code -eq 124 ] || [ $code -eq 137 ]; then
        report "$game $label: hung (killed after ${limit}s)"
    elif [ $code -gt 128 ]; then
        report "$game $label: signal $((code - 128))"; tail -5 "$err"
    elif grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer' "$err"; then
        report "$game $label: sanitizer report"; grep -m3 -E 'Sanitizer|runtime error' "$err"
    elif [ $code -ne 0 ] && [ ! -s "$err" ]; then
        report "$game $label: exit $code without a message"
    fi
    return 0
}

# One game's runs; its failures and run count go to $scratch/GAME.result.
run_game() {
    local game=$1 rel kind bad
    runs=0
    failures=0
    work="$scratch/$game"
    mkdir -p "$work"
    cp -a "$run/$game" "$work/run"
    printf '%s' "${scripts[$game]}" >"$work/script.txt"
    for rel in ${files[$game]}; do
        [ -f "$work/run/$rel" ] || { report "$game: no $rel in the run folder"; continue; }
        cp -a "$work/run/$rel" "$work/orig"
        local script="$work/script.txt" ticks=40 late=${late_files[$game:$rel]:-}
        if [ -n "$late" ]; then
            script="$src/$game/tests/scripts/$late.txt"
            ticks=$(sed -n '1s/^# ticks: *//p' "$script")
        fi
        local log=${reach_logs[$game]:-}
        for kind in $kinds; do
            spoil "$work/run/$rel" "$kind"
            [ -z "$log" ] || rm -f "$work/run/$log"
            check "$game" "$rel as $kind" "$work/run" QUINTET_TICKS="$ticks" QUINTET_SEED=1 \
                QUINTET_INPUT="$script" QUINTET_STATE="$work/state.json"
            if [ -n "$log" ] && [ "$kind" = folder ] &&
                ! grep -qaF "${rel##*/}" "$work/run/$log" 2>/dev/null; then
                report "$game $rel as $kind: the run never reached the file ($log does not name it)"
            fi
            runs=$((runs + 1))
            rm -rf "${work:?}/run/$rel"
            cp -a "$work/orig" "$work/run/$rel"
        done
    done
    # The automation's own inputs: a bad script file of each kind and bad values.
    cp "$work/script.txt" "$work/orig"
    for kind in $kinds; do
        cp "$work/orig" "$work/input.txt"
        spoil "$work/input.txt" "$kind"
        check "$game" "input script as $kind" "$work/run" QUINTET_TICKS=20 QUINTET_INPUT="$work/input.txt"
        runs=$((runs + 1))
        rm -rf "$work/input.txt"
    done
    for bad in QUINTET_TICKS=abc QUINTET_SEED=-1 QUINTET_SHOT=x QUINTET_HEADLESS=maybe \
               "QUINTET_STATE=$work/no/such/folder/state.json"; do
        check "$game" "$bad" "$work/run" QUINTET_TICKS=20 "$bad"
        runs=$((runs + 1))
    done
    echo "$runs $failures" >"$scratch/$game.result"
}

# The games run side by side; each one's runs one after the other.
games=()
for game in sprintal zintar mirefall krobo varkon; do
    [ -x "$run/$game/$game" ] || continue
    games+=("$game")
    run_game "$game" &
done
wait
runs=0
failures=0
for game in "${games[@]}"; do
    read -r r f <"$scratch/$game.result" || { echo "FAIL $game: no result"; r=0; f=1; }
    runs=$((runs + r))
    failures=$((failures + f))
done
[ ${#games[@]} -gt 0 ] || { echo "FAIL no game built in $run"; failures=1; }
echo "bad data: $runs runs, $failures failures"
[ "$failures" -eq 0 ]
