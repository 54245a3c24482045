#!/bin/bash
# Regenerates the README's screenshots in docs/ by replaying the demo's story headless.
#   scripts/screenshots.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
replays="$here/tests/demo/replays"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A scratch game folder, so nothing a run writes lands in the build's demo.
mkdir -p "$work/game"
for folder in SIN BMP MUSIC DAT; do
  ln -s "$(cd "$build/demo/$folder" && pwd)" "$work/game/$folder"
done
for replay in bell-now prepare; do
  "$build/bin/corvan" --headless --data "$work/game" --input "$replays/$replay.txt" --shots "$work/shots"
done

mkdir -p "$here/docs"
cp "$work/shots/choice.png" "$here/docs/scene-choice.png"
cp "$work/shots/bell-tower.png" "$here/docs/scene-picture.png"
cp "$work/shots/roll-slime.png" "$here/docs/staff-roll.png"
echo "docs/scene-choice.png docs/scene-picture.png docs/staff-roll.png"
