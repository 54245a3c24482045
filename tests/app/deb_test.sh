#!/usr/bin/env bash
# Builds the Debian package from this build, checks it with lintian (no errors), unpacks it
# into a scratch root with dpkg -x and starts the unpacked game headless the way its desktop
# entry does: it must find the unpacked demo and reach the title.
set -euo pipefail
build=$1
work=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > cpack.log 2>&1) \
  || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/corvan_*_*.deb)
case "$(basename "$deb")" in
  corvan_[0-9]*.[0-9]*.[0-9]*_*.deb) ;;
  *) echo "unexpected package name $(basename "$deb")"; exit 1 ;;
esac

fields=$(dpkg-deb -f "$deb" Package Version Architecture Depends Section)
echo "$fields"
for lib in libsdl2 libsdl2-ttf libsdl2-mixer libfontconfig fonts-arphic-uming; do
  grep -q "$lib" <<< "$fields" || { echo "Depends lacks $lib"; exit 1; }
done

if command -v lintian > /dev/null; then
  lintian --fail-on error --suppress-tags-from-file /dev/null "$deb"
fi

root=$work/root
dpkg -x "$deb" "$root"
for f in usr/games/corvan usr/bin/corvan-tool usr/share/corvan/demo/SIN usr/share/applications/corvan.desktop \
         usr/share/icons/hicolor/scalable/apps/corvan.svg usr/share/man/man6/corvan.6.gz \
         usr/share/man/man6/corvan-tool.6.gz usr/share/doc/corvan/copyright; do
  [ -e "$root/$f" ] || { echo "not in the package: $f"; exit 1; }
done
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/corvan.desktop")
[ "$exec_line" = /usr/games/corvan ] || { echo "Exec=$exec_line"; exit 1; }

mkdir "$work/elsewhere"
cd "$work/elsewhere"
printf 'wait 1000\nexpect-mode Title\n' > input.txt
out=$("$root/usr/games/corvan" --headless --input input.txt --save-dir "$work/saves" --verbose 2>&1) \
  || { echo "$out"; exit 1; }
echo "$out"
"$root/usr/bin/corvan-tool" lint "$root/usr/share/corvan/demo" > /dev/null
