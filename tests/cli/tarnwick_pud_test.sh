#!/usr/bin/env bash
# The tarnwick-pud command line: every command once, its output and its exit status.
# Usage: tarnwick_pud_test.sh TOOL GAME_DIR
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

expect_status() { # expected, description, command...
    local expected=$1 description=$2
    shift 2
    "$@" > "$work/out" 2> "$work/err"
    local status=$?
    [ "$status" -eq "$expected" ] || fail "$description: exit $status, expected $expected ($(cat "$work/err"))"
}

expect_output() { # pattern, description
    grep -q -- "$1" "$work/out" || fail "$2: output lacks '$1'"
}

expect_status 0 "help" "$tool" --help
expect_output "tarnwick-pud newmap" "help"
expect_status 0 "version" "$tool" --version
expect_output "^Tarnwick 0.96 beta (commit \\([0-9a-f]*\\|unknown\\))$" "version"
expect_status 2 "unknown command" "$tool" frobnicate

expect_status 0 "newmap" "$tool" newmap --war2path "$game" --size 64 --era swamp "$work/new.pud"
expect_status 0 "info of a new map" "$tool" info "$work/new.pud"
expect_output "map: 64 x 64" "info of a new map"
expect_output "era: ERA 2, ERAX 3" "info of a new map"
expect_output "version: 19" "info of a new map"
expect_status 2 "newmap with a bad size" "$tool" newmap --war2path "$game" --size 100 --era 0 "$work/bad.pud"
grep -qxF 'tarnwick-pud: --size 100: use 32, 64, 96 or 128' "$work/err" || fail "newmap with a bad size said: $(cat "$work/err")"
expect_status 2 "newmap with a bad era" "$tool" newmap --war2path "$game" --size 32 --era lava "$work/bad.pud"
grep -qxF 'tarnwick-pud: --era lava: use 0 to 3 or forest, winter, wasteland or swamp' "$work/err" || fail "newmap with a bad era said: $(cat "$work/err")"

expect_status 0 "regions" "$tool" regions --war2path "$game" "$work/new.pud" "$work/regions.pud"
cmp -s "$work/new.pud" "$work/regions.pud" || fail "regions of a fresh map changed it"

expect_status 0 "check of a clean map" "$tool" check --war2path "$game" "$work/new.pud"
# A 32 x 32 Forest map with a Town Hall hanging over the right edge.
printf 'ERA \002\000\000\000\000\000DIM \004\000\000\000\040\000\040\000UNIT\010\000\000\000\037\000\000\000\112\000\000\000' > "$work/edge.pud"
expect_status 1 "check of a unit over the edge" "$tool" check --war2path "$game" "$work/edge.pud"
expect_output "Town Hall, player 1, at (31,0)" "check of a unit over the edge"
# A water tile written into grass without the brush: the terrain does not join there.
{ printf 'ERA \002\000\000\000\000\000DIM \004\000\000\000\040\000\040\000MTXM\000\010\000\000\020\000'
  for _ in $(seq 1023); do printf 'P\000'; done; } > "$work/unjoined.pud"
expect_status 1 "check of terrain that does not join" "$tool" check --war2path "$game" "$work/unjoined.pud"
expect_output "^terrain does not join at (0,0): tile 0x0010 beside 0x0050 to its right$" "check of unjoined terrain"
# Resave makes the editor's save checks: player 1's Town Hall has no start location.
expect_status 1 "resave of a map Save refuses" "$tool" resave --war2path "$game" "$work/edge.pud" "$work/edge-resaved.pud"
grep -q 'There is no start location for Player 1 !' "$work/err" || fail "resave of a refused map: no message"
[ ! -e "$work/edge-resaved.pud" ] || fail "resave of a refused map wrote its output"

# Analyze: two starts and a mine on open ground; text and JSON, wrong options refused.
printf 'ERA \002\000\000\000\000\000DIM \004\000\000\000\040\000\040\000UNIT\030\000\000\000\002\000\002\000\136\000\000\000\024\000\002\000\137\001\000\000\010\000\002\000\134\017\004\000' > "$work/fair.pud"
# Resaving a file rebuilds its region map and is byte-identical with its own resave.
expect_status 0 "resave" "$tool" resave --war2path "$game" "$work/fair.pud" "$work/resaved.pud"
expect_status 0 "resave again" "$tool" resave --war2path "$game" "$work/resaved.pud" "$work/again.pud"
cmp -s "$work/resaved.pud" "$work/again.pud" || fail "resave of our own file is not byte-identical"
expect_status 0 "regions of a resaved file" "$tool" regions --war2path "$game" "$work/resaved.pud" "$work/regions2.pud"
cmp -s "$work/resaved.pud" "$work/regions2.pud" || fail "resave left the region map unbuilt"
expect_status 0 "analyze" "$tool" analyze --war2path "$game" "$work/fair.pud"
expect_output "^nearest gold: 5 to 9 steps, player 2 is furthest$" "analyze"
expect_status 0 "analyze --json" "$tool" analyze --war2path "$game" --json "$work/fair.pud"
expect_output '^{"players":\[{"player":1,"start":\[2,2\],"nearest_mine":{"at":\[8,2\],"gold":10000,"steps":5},"mines_within_20":1,"gold_within_20":10000,"land_reach":\[2\],"water_reach":\[\],"air_only":\[\]},{"player":2,' "analyze --json"
expect_status 2 "analyze with an unknown option" "$tool" analyze --war2path "$game" --fast "$work/fair.pud"
expect_status 1 "analyze of a missing file" "$tool" analyze --war2path "$game" "$work/none.pud"

# Import: a restriction file adds the ALOW chunk; a damaged one writes nothing.
head -c 384 /dev/zero | tr '\0' '\1' > "$work/rules.alw"
expect_status 0 "import" "$tool" import --war2path "$game" "$work/fair.pud" "$work/rules.alw" "$work/imported.pud"
expect_status 0 "info of an imported file" "$tool" info "$work/imported.pud"
expect_output "ALOW  384 bytes" "info of an imported file"
head -c 383 /dev/zero > "$work/short.alw"
expect_status 1 "import of a damaged side file" "$tool" import --war2path "$game" "$work/new.pud" "$work/short.alw" "$work/never.pud"
grep -q 'Unexpected file size of .ALW file' "$work/err" || fail "import of a damaged side file: no message"
[ ! -e "$work/never.pud" ] || fail "import of a damaged side file wrote its output"

# Resize: a unit that no longer fits is named and gone; wrong options and files write nothing.
expect_status 0 "resize to 128 at the bottom right" "$tool" resize --war2path "$game" "$work/new.pud" "$work/big.pud" 128 --anchor bottom-right --fill water
expect_status 0 "info of a resized map" "$tool" info "$work/big.pud"
expect_output "map: 128 x 128" "info of a resized map"
expect_status 0 "resize moving a unit off the map" "$tool" resize --war2path "$game" "$work/edge.pud" "$work/moved.pud" 32 --offset -2,0
grep -q '^tarnwick-pud: removed: Town Hall, player 1, at (31,0)$' "$work/err" || fail "resize did not name the removed unit: $(cat "$work/err")"
expect_status 2 "resize with no overlap" "$tool" resize --war2path "$game" "$work/new.pud" "$work/apart.pud" 64 --offset 64,0
grep -q '^tarnwick-pud: the old map would not overlap the new one$' "$work/err" || fail "resize with no overlap: $(cat "$work/err")"
[ ! -e "$work/apart.pud" ] || fail "a resize with no overlap wrote its output"
expect_status 0 "check of the moved map" "$tool" check --war2path "$game" "$work/moved.pud"
# A wrong option is named with the values it takes, after the one prefix.
while IFS='|' read -r options message; do
    # shellcheck disable=SC2086
    expect_status 2 "resize $options" "$tool" resize --war2path "$game" "$work/new.pud" "$work/refused.pud" $options
    [ ! -e "$work/refused.pud" ] || fail "resize $options wrote its output"
    grep -qxF -- "tarnwick-pud: $message" "$work/err" || fail "resize $options said: $(cat "$work/err")"
done << 'EOF'
100|SIZE 100: use 32, 64, 96 or 128
32 --anchor middle|--anchor middle: use top-left, top, top-right, left, center, right, bottom-left, bottom or bottom-right
32 --fill lava|--fill lava: use water, grass, dirt, rock or tree
32 --anchor top --offset 1,1|--offset: give one --anchor or one --offset
32 --offset 1|--offset 1: use X,Y with each from -127 to 127
32 --fill|--fill: give its value
32 --frobnicate 1|--frobnicate: resize takes --anchor, --offset and --fill
EOF
expect_status 1 "resize of a missing file" "$tool" resize --war2path "$game" "$work/none.pud" "$work/refused.pud" 64
[ ! -e "$work/refused.pud" ] || fail "resize of a missing file wrote its output"

# Render: the picture's size follows zoom and area; units and grid change it; too large a
# picture or an area off the map is refused.
expect_size() { # file, width, height, description
    file "$1" | grep -q "$2 x $3" || fail "$4: $(file "$1")"
}
expect_status 0 "render at 50 %" "$tool" render --war2path "$game" --zoom 50 "$work/new.pud" "$work/half.png"
expect_size "$work/half.png" 1024 1024 "render at 50 %"
expect_status 0 "render an area at 200 %" "$tool" render --war2path "$game" --zoom 200 --area 22,0,10,5 "$work/edge.pud" "$work/area.png"
expect_size "$work/area.png" 640 320 "render an area at 200 %"
expect_status 0 "render the area without units" "$tool" render --war2path "$game" --zoom 200 --area 22,0,10,5 --no-units "$work/edge.pud" "$work/bare.png"
expect_status 0 "render the area with the grid" "$tool" render --war2path "$game" --zoom 200 --area 22,0,10,5 --no-units --grid "$work/edge.pud" "$work/grid.png"
! cmp -s "$work/area.png" "$work/bare.png" || fail "--no-units drew the units"
! cmp -s "$work/bare.png" "$work/grid.png" || fail "--grid drew no grid"
# The placement overlay of the Town Hall (by name and by number) tints the picture.
expect_status 0 "render without the placement overlay" "$tool" render --war2path "$game" --area 0,0,10,5 --no-units "$work/new.pud" "$work/plain.png"
expect_status 0 "render with the placement overlay" "$tool" render --war2path "$game" --area 0,0,10,5 --no-units --placement "town hall" --player 2 "$work/new.pud" "$work/placement.png"
! cmp -s "$work/plain.png" "$work/placement.png" || fail "--placement drew no overlay"
expect_status 0 "render with the overlay by type number" "$tool" render --war2path "$game" --area 0,0,10,5 --no-units --placement 74 --player 2 "$work/new.pud" "$work/placement74.png"
cmp -s "$work/placement.png" "$work/placement74.png" || fail "--placement 74 differs from \"town hall\""
expect_status 2 "render with an unknown unit type" "$tool" render --war2path "$game" --placement lava "$work/edge.pud" "$work/refused.png"
grep -q -- '--placement lava: no unit type' "$work/err" || fail "unknown type: $(cat "$work/err")"
expect_status 1 "render of too large a picture" "$tool" render --war2path "$game" --zoom 400 "$work/big.pud" "$work/huge.png"
grep -q 'the largest is 8192 x 8192' "$work/err" || fail "too large a picture: $(cat "$work/err")"
expect_status 1 "render of an area off the map" "$tool" render --war2path "$game" --area 30,30,4,4 "$work/edge.pud" "$work/off.png"
while IFS='|' read -r options message; do
    # shellcheck disable=SC2086
    expect_status 2 "render $options" "$tool" render --war2path "$game" $options "$work/new.pud" "$work/refused.png"
    grep -qxF -- "tarnwick-pud: $message" "$work/err" || fail "render $options said: $(cat "$work/err")"
done << 'EOF'
--zoom 300|--zoom 300: use 400, 200, 100, 50, 25 or 12.5
--minimap 2 --zoom 50|--minimap: draws the minimap alone, without the picture options
--area 1,2,3|--area 1,2,3: use X,Y,W,H with each from 0 to 128
--area 0,0,0,0|--area 0,0,0,0: the area is empty
--frobnicate|--frobnicate: render takes --minimap, --zoom, --no-units, --no-marks, --grid, --area, --placement and --player
--player 2|--player: goes with --placement TYPE
--placement 74 --player 9|--player 9: use one of 1 to 8 or neutral
EOF
cp "$work/new.pud" "$work/victim.pud"
expect_status 2 "render over its own scenario" "$tool" render --war2path "$game" "$work/victim.pud" "$work/victim.pud"
grep -q 'OUT must end in ".png"' "$work/err" || fail "render over its own scenario: $(cat "$work/err")"
cmp -s "$work/new.pud" "$work/victim.pud" || fail "render wrote over the scenario it read"
# The same file gives the same picture: four footmen (facings are not in the file) on a map
# without terrain (its grass gets variants).
printf 'ERA \002\000\000\000\000\000DIM \004\000\000\000\040\000\040\000UNIT\040\000\000\000\002\000\002\000\000\000\001\000\005\000\005\000\000\000\001\000\010\000\003\000\000\000\001\000\014\000\011\000\000\000\001\000' > "$work/footmen.pud"
expect_status 0 "render of footmen" "$tool" render --war2path "$game" "$work/footmen.pud" "$work/footmen1.png"
expect_status 0 "render of footmen again" "$tool" render --war2path "$game" "$work/footmen.pud" "$work/footmen2.png"
cmp -s "$work/footmen1.png" "$work/footmen2.png" || fail "two renders of one file differ"
expect_status 2 "render to a file that is no PNG" "$tool" render --war2path "$game" "$work/new.pud" "$work/picture.bmp"
expect_status 0 "render to .PNG" "$tool" render --war2path "$game" --minimap 1 "$work/new.pud" "$work/upper.PNG"
[ ! -e "$work/huge.png" ] && [ ! -e "$work/off.png" ] && [ ! -e "$work/refused.png" ] && [ ! -e "$work/picture.bmp" ] || fail "a refused render wrote its output"

# Thumbnails: the larger side is the size asked; without game data the same map gives another
# picture (terrain classes) of the same size; a file that is no map writes nothing.
export TARNWICK_CONFIG_DIR="$work/settings"
for size in 16 1024 100; do
    expect_status 0 "thumbnail at $size" "$tool" thumbnail --war2path "$game" --size "$size" "$work/big.pud" "$work/thumb.png"
    expect_size "$work/thumb.png" "$size" "$size" "thumbnail at $size"
done
expect_status 0 "thumbnail without game data" "$tool" thumbnail --size 100 "$work/big.pud" "$work/classes.png"
expect_size "$work/classes.png" 100 100 "thumbnail without game data"
! cmp -s "$work/thumb.png" "$work/classes.png" || fail "the thumbnail without game data used the tileset"
mkdir -p "$work/settings" && printf '[path]\nwar2path=%s\n' "$game" > "$work/settings/tarnwick.ini"
expect_status 0 "thumbnail with the editor's game directory" "$tool" thumbnail --size 100 "$work/big.pud" "$work/settings.png"
cmp -s "$work/thumb.png" "$work/settings.png" || fail "the thumbnail did not use the editor's game directory"
head -c 300 "$work/big.pud" > "$work/cut.pud"
for file in "$work/cut.pud" "$work/none.pud"; do
    expect_status 1 "thumbnail of $(basename "$file")" "$tool" thumbnail --size 64 "$file" "$work/never.png"
done
for size in 15 1025 64x; do
    expect_status 2 "thumbnail at size $size" "$tool" thumbnail --size "$size" "$work/big.pud" "$work/never.png"
done
[ ! -e "$work/never.png" ] || fail "a refused thumbnail wrote its output"
unset TARNWICK_CONFIG_DIR

# Generate: the same seed gives the same file, which the checks and the analysis accept.
expect_status 0 "generate" "$tool" generate --war2path "$game" --size 32 --players 2 --seed 5 "$work/gen1.pud"
grep -qx "seed: 5" "$work/err" || fail "generate did not name its seed: $(cat "$work/err")"
expect_status 0 "generate again" "$tool" generate --war2path "$game" --size 32 --players 2 --seed 5 "$work/gen2.pud"
cmp -s "$work/gen1.pud" "$work/gen2.pud" || fail "one seed gave two maps"
expect_status 0 "check of a generated map" "$tool" check --war2path "$game" "$work/gen1.pud"
expect_status 0 "analyze of a generated map" "$tool" analyze --war2path "$game" "$work/gen1.pud"
expect_output "^nearest gold: [0-9]* steps for every player$" "analyze of a generated map"
expect_status 1 "generate for eight players on 32 cells" "$tool" generate --war2path "$game" --size 32 --players 8 "$work/gen3.pud"
[ ! -e "$work/gen3.pud" ] || fail "a refused generate wrote its output"
expect_status 2 "generate with a bad style" "$tool" generate --war2path "$game" --size 32 --players 2 --style sea "$work/gen3.pud"
grep -qxF "tarnwick-pud: --style sea: use land, islands, lakes or forest" "$work/err" || fail "generate --style sea said: $(cat "$work/err")"

# Diff and merge: exit status like diff's; a conflict keeps our side in OUT; trouble leaves OUT.
expect_status 0 "diff of a map with itself" "$tool" diff "$work/fair.pud" "$work/fair.pud"
[ ! -s "$work/out" ] || fail "diff of a map with itself said: $(cat "$work/out")"
expect_status 1 "diff of two maps" "$tool" diff "$work/fair.pud" "$work/edge.pud"
expect_output "^removed: Human Start Location, player 1, (2,2)$" "diff of two maps"
expect_status 1 "diff --json" "$tool" diff --json "$work/fair.pud" "$work/edge.pud"
expect_output '^{"map":\[\],"layers":\[\],"units":\[{"change":"removed","text":"Human Start Location, player 1, (2,2)"}' "diff --json"
expect_status 2 "diff of a file that is no map" "$tool" diff "$work/fair.pud" "$work/none.pud"
expect_status 0 "diff --text" "$tool" diff --text "$work/fair.pud"
expect_output "^unit: Gold Mine, neutral, (8,2), gold 10000$" "diff --text"
expect_status 0 "merge with itself" "$tool" merge --war2path "$game" "$work/fair.pud" "$work/fair.pud" "$work/edge.pud" "$work/merged.pud"
# The mine of fair.pud with more gold on one side and gone on the other.
printf 'ERA \002\000\000\000\000\000DIM \004\000\000\000\040\000\040\000UNIT\030\000\000\000\002\000\002\000\136\000\000\000\024\000\002\000\137\001\000\000\010\000\002\000\134\017\010\000' > "$work/richer.pud"
printf 'ERA \002\000\000\000\000\000DIM \004\000\000\000\040\000\040\000UNIT\020\000\000\000\002\000\002\000\136\000\000\000\024\000\002\000\137\001\000\000' > "$work/minefree.pud"
expect_status 1 "merge of two different changes" "$tool" merge --war2path "$game" "$work/fair.pud" "$work/richer.pud" "$work/minefree.pud" "$work/conflict.pud"
grep -qxF "tarnwick-pud: conflict: unit Gold Mine, neutral, (8,2), gold 10000: ours made Gold Mine, neutral, (8,2), gold 20000, theirs removed" "$work/err" || fail "merge of two different changes said: $(cat "$work/err")"
expect_status 0 "text of the conflict's result" "$tool" diff --text "$work/conflict.pud"
expect_output "^unit: Gold Mine, neutral, (8,2), gold 20000$" "the conflict's result keeps our side"
echo keep > "$work/kept.pud"
expect_status 2 "merge of a file that is no map" "$tool" merge --war2path "$game" "$work/fair.pud" "$work/none.pud" "$work/edge.pud" "$work/kept.pud"
[ "$(cat "$work/kept.pud")" = keep ] || fail "a failed merge touched OUT"

expect_status 1 "info of a missing file" "$tool" info "$work/none.pud"
expect_status 1 "resave of a missing file" "$tool" resave --war2path "$game" "$work/none.pud" "$work/x.pud"
grep -q 'Cannot open file' "$work/err" || fail "resave of a missing file: no message"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "all tarnwick-pud checks passed"
