#!/usr/bin/env bash
# Every program prints the one version, and the editor answers --version and --help without a
# display. Arguments: the editor, tarnwick-pud, tarnwick-demodata, the source tree.
set -u
editor=$1 pud=$2 demodata=$3 source=$4
commit=$(git -C "$source" rev-parse --short=12 HEAD 2> /dev/null || echo unknown)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for program in "$editor" "$pud" "$demodata"; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version 2>&1)
    [ $? -eq 0 ] || fail "$program --version: exit status"
    [ "$out" = "Tarnwick 0.96 beta (commit $commit)" ] || fail "$program --version printed '$out'"
done
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" --help 2>&1)
[ $? -eq 0 ] || fail "tarnwick --help: exit status"
for option in --war2path FILE.pud --version --help; do
    grep -q -- "$option" <<< "$help" || fail "tarnwick --help does not name $option"
done

# A wrong option is named with the usage, without a display and without opening a file "--bogus".
bogus=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" --bogus 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "tarnwick --bogus: exit status"
grep -q -- "unknown option --bogus" <<< "$bogus" || fail "tarnwick --bogus said '$bogus'"
grep -q -- "Usage: tarnwick" <<< "$bogus" || fail "tarnwick --bogus gave no usage"
env -u DISPLAY "$editor" --war2path > /dev/null 2>&1
[ $? -eq 2 ] || fail "tarnwick --war2path without a directory: exit status"

[ "$failures" -eq 0 ] || exit 1
echo "versions agree"
