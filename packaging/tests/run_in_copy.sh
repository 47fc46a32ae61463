#!/bin/sh
# Runs a program from a throw-away copy of its run folder, so what it writes beside itself
# (a log opened anew at start) never changes the folder other tests are copying meanwhile.
# usage: run_in_copy.sh <program in its run folder> [argument]...
set -u
program=$1
shift
copy=$(mktemp -d "${TMPDIR:-/tmp}/quintet-run.XXXXXX")
trap 'rm -rf "$copy"' EXIT
cp -R "$(dirname "$program")/." "$copy/" || { echo "FAIL: cannot copy the run folder"; exit 1; }
"$copy/$(basename "$program")" "$@"
