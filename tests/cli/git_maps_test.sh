#!/usr/bin/env bash
# Maps in git with the README's lines: two branches editing different corners of one map merge
# without a conflict through the merge driver, the result opens, and git's log shows the rows
# that changed through the text form.
# Usage: git_maps_test.sh TOOL GAME_DIR
set -u
tool=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Another picture of light grass at cell (X,Y) of a 64 x 64 map whose tile layer starts at BODY.
paint() { # file, body offset, x, y
    printf '\125\000' | dd of="$1" bs=1 seek=$(($2 + 2 * ($4 * 64 + $3))) conv=notrunc status=none
}

"$tool" newmap --war2path "$game" --size 64 --era forest "$work/base.pud" || fail "newmap"
header=$("$tool" info "$work/base.pud" | sed -n 's/^  MTXM  8192 bytes at \([0-9]*\)$/\1/p')
[ -n "$header" ] || fail "no tile layer in the new map"
body=$((header + 8))

mkdir "$work/repo"
cd "$work/repo" || exit 1
git init -q -b main .
git config user.email "maps@example.org"
git config user.name "Map Maker"
echo '*.pud diff=pud merge=pud' > .gitattributes
git config diff.pud.textconv "$tool diff --text"
git config merge.pud.driver "$tool merge --war2path $game %O %A %B %A"
cp "$work/base.pud" map.pud
git add .gitattributes map.pud && git commit -qm "The map"

git checkout -qb west
paint map.pud "$body" 2 3
git commit -qam "West corner"
git checkout -q main
git checkout -qb east
paint map.pud "$body" 60 61
git commit -qam "East corner"

git merge -q --no-edit west > "$work/merge.out" 2>&1 || fail "the merge of two corners: $(cat "$work/merge.out")"
"$tool" diff "$work/base.pud" map.pud > "$work/diff.out"
grep -qxF "tiles: 2 cells in 2 areas: (2,3)-(2,3), (60,61)-(60,61)" "$work/diff.out" ||
    fail "the merged map lacks a corner: $(cat "$work/diff.out")"
"$tool" check --war2path "$game" map.pud > "$work/check.out" || fail "the merged map: $(cat "$work/check.out")"
git log -p -1 west -- map.pud | grep -q '^+tiles 3: ' || fail "git log -p shows no changed row"

[ "$failures" -eq 0 ] && echo "all git map checks passed"
[ "$failures" -eq 0 ]
