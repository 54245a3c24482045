#!/bin/bash
# Regenerates the README's screenshots in docs/ by replaying the demo's festival ending headless,
# in Chinese and in its English translation (--lang en).
#   scripts/screenshots.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
replays="$here/tests/demo/replays"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A scratch game folder, so nothing a run writes lands in the build's demo.
mkdir -p "$work/game"
for folder in SIN BMP MUSIC DAT lang; do
  ln -s "$(cd "$build/demo/$folder" && pwd)" "$work/game/$folder"
done
"$build/bin/corvan" --headless --data "$work/game" --input "$replays/festival.txt" --shots "$work/shots"
"$build/bin/corvan" --headless --data "$work/game" --lang en --input "$replays/festival-en.txt" \
  --shots "$work/english"

mkdir -p "$here/docs"
for shot in title scene choice turn status shop dungeon battle roll; do
  cp "$work/shots/$shot.png" "$here/docs/demo-$shot.png"
  echo "docs/demo-$shot.png"
done
for shot in scene turn; do
  cp "$work/english/$shot.png" "$here/docs/demo-en-$shot.png"
  echo "docs/demo-en-$shot.png"
done
