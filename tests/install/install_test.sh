#!/usr/bin/env bash
# `cmake --install` into a fresh prefix whose path has a blank: the files that land there, and
# the desktop's own checkers on the desktop entry, the MIME package and the metainfo file.
# Usage: install_test.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/my prefix"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" > "$work/log" 2>&1 || fail "cmake --install: $(tail -5 "$work/log")"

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
    include/tarnwick_plugin.h
    lib/libtarnwick-plugin.so
    lib/libtarnwick-plugin.so.1
    lib/libtarnwick-plugin.so.1.0.0
    lib/tarnwick/plugins/tarnwick-mirror
    lib/tarnwick/plugins/tarnwick-fair-start
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/tarnwick.png")
done
for page in index painting units properties saving search plugins commandline; do
    expected+=("share/tarnwick/help/$page.html")
done
for picture in main-window minimap find-replace unit-properties; do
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

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "install tree complete"
