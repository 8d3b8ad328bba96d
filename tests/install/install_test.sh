#!/usr/bin/env bash
# `cmake --install` into a fresh prefix whose path has a blank: the files that land there, and
# the desktop's own checkers on the desktop entry, the MIME package and the metainfo file.
# Then a plug-in built out of the tree against the installed SDK, moved elsewhere, with
# pkg-config and with CMake.
# Usage: install_test.sh BUILD_DIR [COMPILER_FLAGS]  (the build's sanitizer flags, if any)
set -u
build=$1
flags=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/my prefix"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" > "$work/log" 2>&1 || fail "cmake --install: $(tail -5 "$work/log")"

# The pkg-config file's folder: the architecture's on a multiarch system.
triplet=$(gcc -print-multiarch 2>/dev/null || true)
pcdir=lib/pkgconfig
[ -n "$triplet" ] && pcdir="lib/$triplet/pkgconfig"
expected=(
    bin/tarnwick
    bin/tarnwick-demodata
    bin/tarnwick-pud
    share/applications/tarnwick.desktop
    share/icons/hicolor/scalable/apps/tarnwick.svg
    share/metainfo/org.tarnwick.Tarnwick.metainfo.xml
    share/man/man1/tarnwick-pud.1.gz
    share/doc/tarnwick/changelog.gz
    share/doc/tarnwick/copyright
    share/mime/packages/tarnwick-pud.xml
    share/thumbnailers/tarnwick.thumbnailer
    include/tarnwick_plugin.h
    lib/libtarnwick-plugin.so
    lib/libtarnwick-plugin.so.1
    lib/libtarnwick-plugin.so.1.0.0
    lib/tarnwick/plugins/tarnwick-mirror
    lib/tarnwick/plugins/tarnwick-fair-start
    "$pcdir/tarnwick-plugin.pc"
    lib/cmake/TarnwickPlugin/TarnwickPluginConfig.cmake
    lib/cmake/TarnwickPlugin/TarnwickPluginConfigVersion.cmake
    lib/cmake/TarnwickPlugin/TarnwickPluginTargets.cmake
    lib/cmake/TarnwickPlugin/TarnwickPluginTargets-debug.cmake
    share/tarnwick/sdk/README.md
    share/tarnwick/sdk/examples/mirror_map.c
    share/tarnwick/sdk/examples/fair_start.c
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/tarnwick.png")
done
for page in index painting units properties saving search plugins commandline testmap randommaps; do
    expected+=("share/tarnwick/help/$page.html")
done
for picture in main-window minimap find-replace unit-properties random-land random-islands random-lakes random-forest; do
    expected+=("share/tarnwick/help/$picture.png")
done
(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) > "$work/installed"
printf '%s\n' "${expected[@]}" | sort > "$work/expected"
diff -u "$work/expected" "$work/installed" > "$work/diff" || fail "installed files differ: $(cat "$work/diff")"

for program in tarnwick tarnwick-demodata tarnwick-pud; do
    [ -x "$prefix/bin/$program" ] || fail "$program is not executable"
done
"$prefix/bin/tarnwick-pud" --version > /dev/null || fail "the installed tarnwick-pud does not run"
# An installed example plug-in finds the installed library (and, not started by the editor,
# says so with status 2).
"$prefix/lib/tarnwick/plugins/tarnwick-mirror" > /dev/null 2>&1
[ $? -eq 2 ] || fail "the installed example plug-in does not run"

for size in 16 48 256; do
    file "$prefix/share/icons/hicolor/${size}x${size}/apps/tarnwick.png" | grep -q "$size x $size" ||
        fail "the ${size} px icon is not ${size} x ${size}"
done

desktop-file-validate "$prefix/share/applications/tarnwick.desktop" > "$work/out" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/out")"
grep -q '^Exec=tarnwick %f$' "$prefix/share/applications/tarnwick.desktop" || fail "Exec line"
grep -q '<release version="0.96"' "$prefix/share/metainfo/org.tarnwick.Tarnwick.metainfo.xml" ||
    fail "the metainfo's release is not the build's version"
appstreamcli validate --no-net "$prefix/share/metainfo/org.tarnwick.Tarnwick.metainfo.xml" > "$work/out" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/out")"

# The MIME package compiles, and a file starting with a TYPE chunk of "WAR2 MAP" is a scenario
# whatever its name.
update-mime-database "$prefix/share/mime" > "$work/out" 2>&1 || fail "update-mime-database: $(cat "$work/out")"
grep -q 'application/x-warcraft2-pud:\*\.pud' "$prefix/share/mime/globs2" || fail "no *.pud glob"
grep -q 'application/x-warcraft2-pud' "$prefix/share/mime/magic" || fail "no magic rule"
grep -aq 'WAR2 MAP' "$prefix/share/mime/magic" || fail "the magic rule does not check the chunk's content"

# The manual page is well-formed troff.
if command -v groff > /dev/null; then
    gzip -dc "$prefix/share/man/man1/tarnwick-pud.1.gz" | groff -man -Tutf8 -ww -z > "$work/out" 2>&1
    [ ! -s "$work/out" ] || fail "groff warnings: $(cat "$work/out")"
fi

# The SDK wherever it lands: the tree moved after installing, then a plug-in built from the
# installed example with the pkg-config line of the SDK page, and one with find_package. Each
# runs and, not started by the editor, says so with status 2.
moved="$work/moved"
cp -a "$prefix" "$moved"
rm -rf "$prefix"
export PKG_CONFIG_PATH="$moved/$pcdir"
example="$moved/share/tarnwick/sdk/examples/fair_start.c"
# shellcheck disable=SC2046,SC2086
cc $flags "$example" -o "$work/by-pkg-config" $(pkg-config --cflags --libs tarnwick-plugin) \
    -Wl,-rpath,"$(pkg-config --variable=libdir tarnwick-plugin)" > "$work/out" 2>&1 ||
    fail "pkg-config build: $(cat "$work/out")"
"$work/by-pkg-config" > /dev/null 2>&1
[ $? -eq 2 ] || fail "the plug-in built with pkg-config does not run"

mkdir "$work/consumer"
cp "$example" "$work/consumer/"
cat > "$work/consumer/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(consumer C)
find_package(TarnwickPlugin 0.96 REQUIRED)
add_executable(by-cmake fair_start.c)
target_link_libraries(by-cmake PRIVATE Tarnwick::plugin)
CMAKE
cmake -S "$work/consumer" -B "$work/consumer/build" -DCMAKE_PREFIX_PATH="$moved" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" > "$work/out" 2>&1 &&
    cmake --build "$work/consumer/build" > "$work/out" 2>&1 ||
    fail "CMake build: $(tail -20 "$work/out")"
"$work/consumer/build/by-cmake" > /dev/null 2>&1
[ $? -eq 2 ] || fail "the plug-in built with CMake does not run"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "install tree complete"
