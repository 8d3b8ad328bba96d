#!/usr/bin/env bash
# The Debian package of a build tree, installed into this machine as a user would install it,
# used, and removed without a trace. Needs root (CI); changes /usr. Argument: the build tree.
set -u
build=$(cd "$1" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root"; exit 0; }

cd "$build"
rm -f tarnwick_*.deb
cpack -G DEB > cpack.log 2>&1 || { cat cpack.log; echo "FAIL: cpack"; exit 1; }
deb=$(ls tarnwick_*.deb)
[[ "$deb" =~ ^tarnwick_0\.96_[a-z0-9]+\.deb$ ]] || fail "package name $deb"
dpkg-deb -f "$deb" Depends | grep -q libc6 || fail "Depends not computed: $(dpkg-deb -f "$deb" Depends)"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "./$deb" > apt.log 2>&1 || { cat apt.log; echo "FAIL: apt-get install"; exit 1; }
[[ "$(/usr/bin/tarnwick-pud --version)" =~ ^Tarnwick\ 0\.96\ beta\ \(commit\ ([0-9a-f]+|unknown)\)$ ]] ||
    fail "tarnwick-pud --version: $(/usr/bin/tarnwick-pud --version)"
env -u DISPLAY /usr/bin/tarnwick --help > /dev/null || fail "tarnwick --help"
for file in /usr/include/tarnwick_plugin.h /usr/share/applications/tarnwick.desktop \
            /usr/share/mime/packages/tarnwick-pud.xml /usr/share/man/man1/tarnwick-pud.1.gz \
            /usr/share/metainfo/org.tarnwick.Tarnwick.metainfo.xml \
            /usr/share/thumbnailers/tarnwick.thumbnailer; do
    [ -e "$file" ] || fail "not installed: $file"
done
compgen -G "/usr/lib/libtarnwick-plugin.so.1*" > /dev/null ||
    compgen -G "/usr/lib/*/libtarnwick-plugin.so.1*" > /dev/null ||
    fail "the plug-in library is not installed"
# The SDK's pkg-config file points into the package's own tree.
[ -e "$(pkg-config --variable=includedir tarnwick-plugin)/tarnwick_plugin.h" ] ||
    fail "pkg-config does not find the installed SDK"
grep -q 'application/x-warcraft2-pud' /usr/share/mime/types 2>/dev/null ||
    fail "the MIME type is not known after the triggers"

# The editor starts offscreen on demo data and keeps running until it is told to quit.
demo=$(mktemp -d)
/usr/bin/tarnwick-demodata "$demo" > /dev/null || fail "tarnwick-demodata"
XDG_CONFIG_HOME="$demo/config" QT_QPA_PLATFORM=offscreen timeout 8 /usr/bin/tarnwick \
    --war2path "$demo" > "$demo/out" 2>&1
[ $? -eq 124 ] || fail "the editor did not keep running: $(tail -5 "$demo/out")"
# The thumbnailer entry's Exec line, its field codes replaced and split into words as a file
# manager does, draws a map's picture of the size asked, without settings or game data.
/usr/bin/tarnwick-pud newmap --war2path "$demo" --size 64 --era winter "$demo/map.pud" ||
    fail "newmap for the thumbnail"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/thumbnailers/tarnwick.thumbnailer)
read -r -a words <<< "$exec_line"
for k in "${!words[@]}"; do
    case ${words[$k]} in
    %s) words[$k]=128 ;; %i) words[$k]="$demo/map.pud" ;; %o) words[$k]="$demo/thumb.png" ;;
    esac
done
env -i PATH=/usr/bin:/bin HOME="$demo/nohome" "${words[@]}" || fail "the thumbnailer: ${words[*]}"
file "$demo/thumb.png" | grep -q "128 x 128" || fail "the thumbnailer drew $(file "$demo/thumb.png")"
rm -rf "$demo"

apt-get purge -y -q tarnwick > apt.log 2>&1 || { cat apt.log; fail "apt-get purge"; }
dpkg-query -W tarnwick > /dev/null 2>&1 && fail "the package is still known"
for file in /usr/bin/tarnwick /usr/bin/tarnwick-pud /usr/include/tarnwick_plugin.h \
            /usr/share/applications/tarnwick.desktop; do
    [ -e "$file" ] && fail "left behind: $file"
done

[ "$failures" -eq 0 ] || exit 1
echo "package installs, works and goes"
