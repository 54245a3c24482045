#!/usr/bin/env bash
# Builds the Debian packages from this build twice and checks them: lintian without warnings,
# the same bytes both times, the demo for every architecture, valid AppStream metadata and
# desktop entry. Then it unpacks both into a scratch root and starts the unpacked game as root
# the way its desktop entry does: it must find the unpacked demo, save (a slot, the quick save,
# READ.DAT) under the player's data folder and leave the unpacked tree as it was.
set -euo pipefail
build=$1
replay=$2
hardened=${3:-0}  # 1: the build took dpkg-buildflags, whose marks the programs must show
work=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$work"' EXIT

pack() {
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$1" > "$1.log" 2>&1) \
    || { cat "$1.log"; exit 1; }
}
pack "$work/out"
deb=$(ls "$work"/out/corvan_*_*.deb)
demo=$(ls "$work"/out/corvan-demo_*_*.deb)
case "$(basename "$deb") $(basename "$demo")" in
  "corvan_"[0-9]*.[0-9]*.[0-9]*_*.deb" corvan-demo_"[0-9]*.[0-9]*.[0-9]*_all.deb) ;;
  *) echo "unexpected package names $(basename "$deb") $(basename "$demo")"; exit 1 ;;
esac

# A second build a moment later: directories, control files and the archives' members get new
# times unless they are clamped to the source's date.
sleep 1
pack "$work/again"
for f in "$deb" "$demo"; do
  cmp "$f" "$work/again/$(basename "$f")" || { echo "two builds of $(basename "$f") differ"; exit 1; }
done

fields=$(dpkg-deb -f "$deb" Package Version Architecture Depends Recommends Section)
echo "$fields"
version=$(dpkg-deb -f "$deb" Version)
for want in libsdl2 libsdl2-ttf libsdl2-mixer libfontconfig fonts-arphic-uming "corvan-demo (= $version)" \
            "Recommends: timgm6mb-soundfont | sf2-soundfont-gm | sf3-soundfont-gm"; do
  grep -qF "$want" <<< "$fields" || { echo "the control fields lack $want"; exit 1; }
done
[ "$(dpkg-deb -f "$demo" Architecture)" = all ] || { echo "corvan-demo is not Architecture: all"; exit 1; }
if dpkg-deb -c "$deb" | grep -q "usr/share/corvan/demo"; then
  echo "the demo's data is in the architecture-dependent package"; exit 1
fi

lintian --fail-on warning --suppress-tags-from-file /dev/null "$deb" "$demo"

root=$work/root
dpkg -x "$deb" "$root"
dpkg -x "$demo" "$root"
for f in usr/games/corvan usr/games/corvan-tool usr/share/corvan/demo/SIN usr/share/applications/corvan.desktop \
         usr/share/icons/hicolor/scalable/apps/corvan.svg usr/share/metainfo/org.example.corvan.metainfo.xml \
         usr/share/man/man6/corvan.6.gz usr/share/man/man6/corvan-tool.6.gz usr/share/doc/corvan/copyright \
         usr/share/doc/corvan-demo/copyright; do
  [ -e "$root/$f" ] || { echo "not in the packages: $f"; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/corvan.png
  [ "$(od -An -tx1 -j1 -N3 "$png" 2>/dev/null | tr -d ' \n')" = 504e47 ] || { echo "no PNG icon at ${size}x${size}"; exit 1; }
done
zgrep -q "^## Headless input files" "$root/usr/share/doc/corvan/README.md.gz" \
  || { echo "the installed README lacks the input file format"; exit 1; }
stamps=$(find "$root" -name '.*')
[ -z "$stamps" ] || { echo "build stamps in the packages: $stamps"; exit 1; }

exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/corvan.desktop")
[ "$exec_line" = /usr/games/corvan ] || { echo "Exec=$exec_line"; exit 1; }
grep -q '^Keywords=.\+;' "$root/usr/share/applications/corvan.desktop" || { echo "no Keywords in the desktop entry"; exit 1; }
desktop-file-validate "$root/usr/share/applications/corvan.desktop"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/org.example.corvan.metainfo.xml"
[ "$("$root/usr/games/corvan-tool" --version)" = "corvan-tool $version" ] || { echo "corvan-tool --version"; exit 1; }
if [ "$hardened" = 1 ]; then
  for program in corvan corvan-tool; do
    elf=$root/usr/games/$program
    readelf -lW "$elf" | grep -q GNU_RELRO || { echo "$program: no read-only relocations"; exit 1; }
    readelf -dW "$elf" | grep -q 'BIND_NOW\|FLAGS.*NOW' || { echo "$program: not bound at start"; exit 1; }
    readelf -sW --dyn-syms "$elf" | grep -q '__stack_chk_fail' || { echo "$program: no stack protector"; exit 1; }
    readelf -sW --dyn-syms "$elf" | grep -q '__[a-z]*_chk@' || { echo "$program: no fortified functions"; exit 1; }
  done
fi

# Every name, kind, mode, size, time and content of the unpacked tree.
manifest() {
  (cd "$root" && find . -printf '%p %y %m %s %T@\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}
manifest > "$work/before"

# The first days of the demo's week replay (it saves into slot 1 through the scenes), then the
# quick save; as root, or as root of a user namespace when the test is not.
as_root=()
if [ "$(id -u)" != 0 ]; then
  unshare -r true 2> /dev/null || { echo "neither root nor a user namespace: no root run"; exit 1; }
  as_root=(unshare -r)
fi
mkdir "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
{ sed -n '1,/^shot saved$/p' "$replay"; printf 'key f5\nwait 500\n'; } > input.txt
out=$(env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" \
      "${as_root[@]}" "$root/usr/games/corvan" --headless --input input.txt --shots "$work/shots" --verbose 2>&1) \
  || { echo "$out"; exit 1; }
echo "$out"
saves=$work/home/.local/share/corvan/demo/SAVE
grep -qF "saves go to $saves" <<< "$out" || { echo "the installed game did not save to the player's data folder"; exit 1; }
for f in CVSAVE1.DAT CVQUICK.DAT READ.DAT; do
  [ -f "$saves/$f" ] || { echo "no $f in $saves: $(ls "$saves")"; exit 1; }
done
manifest > "$work/after"
diff "$work/before" "$work/after" || { echo "the run as root changed the unpacked packages"; exit 1; }
"$root/usr/games/corvan-tool" lint "$root/usr/share/corvan/demo" > /dev/null
