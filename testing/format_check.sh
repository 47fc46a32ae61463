#!/bin/sh
# Fails when a C++ file under the given folders differs from what .clang-format makes of it.
# usage: format_check.sh CLANG_FORMAT SOURCE_DIR SKIP_REGEX FOLDER...  (SKIP_REGEX "" skips none)
set -u
fmt=$1
src=$2
skip=${3:-^$}
shift 3
cd "$src" || exit 1
files=$(git ls-files -- "$@" 2>/dev/null | grep -E '\.(cpp|h)$' | grep -v -E "$skip")
[ -n "$files" ] || { echo "no files under $*"; exit 1; }
# shellcheck disable=SC2086
out=$("$fmt" --dry-run --Werror $files 2>&1)
if [ -n "$out" ]; then
    echo "$out" | grep -E 'warning:|error:' | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
    echo "run: clang-format -i <file>"
    exit 1
fi
echo "$(echo "$files" | wc -l) files formatted"
