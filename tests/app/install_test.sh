#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks what a desktop needs, and starts the
# installed game the way its desktop entry does (no --data, from a folder that is no game):
# it must find the installed demo, reach the title and keep its saves out of the prefix.
set -euo pipefail
cmake=$1
build=$2
prefix=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" > "$prefix/install.log"

for f in bin/corvan bin/corvan-tool share/corvan/texts/en.po share/corvan/demo/SIN share/corvan/demo/DAT share/corvan/demo/BMP \
         share/applications/corvan.desktop share/icons/hicolor/scalable/apps/corvan.svg \
         share/metainfo/org.example.corvan.metainfo.xml share/doc/corvan/README.md.gz; do
  if [ ! -e "$prefix/$f" ]; then echo "not installed: $f"; exit 1; fi
done
if find "$prefix/share/corvan/demo" -maxdepth 1 -iname save | grep -q .; then
  echo "a SAVE folder of the build was installed with the demo"; exit 1
fi
if find "$prefix/share/corvan/demo" -name '.*' | grep -q .; then
  echo "the generators' stamps were installed with the demo"; exit 1
fi

desktop="$prefix/share/applications/corvan.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
if [ "$exec_line" != "$prefix/bin/corvan" ]; then echo "Exec=$exec_line, not the installed program"; exit 1; fi
if command -v desktop-file-validate > /dev/null; then desktop-file-validate "$desktop"; fi

mkdir "$prefix/elsewhere"
cd "$prefix/elsewhere"
printf 'wait 1000\nexpect-mode Title\n' > input.txt
out=$(env -u XDG_DATA_HOME HOME="$prefix/home" "$exec_line" --headless --input input.txt --verbose 2>&1) \
  || { echo "$out"; exit 1; }
echo "$out"
case "$out" in
  *"saves go to $prefix/home/.local/share/corvan/demo/SAVE"*) ;;
  *) echo "the installed game did not play the installed demo with its saves in the data folder"; exit 1 ;;
esac
"$prefix/bin/corvan-tool" dat dump "$prefix/share/corvan/demo" > /dev/null
