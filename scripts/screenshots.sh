#!/bin/bash
# Regenerates the README's screenshots in docs/ by replaying the demo's story headless.
#   scripts/screenshots.sh BUILD_DIR
# The staff roll is reached through the story's ending, which the replay enters straight from
# the title: a copy of the demo whose main script jumps to its END label first.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
demo="$build/demo"
replays="$here/tests/demo/replays"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/corvan" --headless --data "$demo" --input "$replays/bell-now.txt" --shots "$work/shots"

mkdir -p "$work/ending"
cp -r "$demo/SIN" "$work/ending/SIN"
for folder in BMP MUSIC DAT; do
  ln -s "$(cd "$demo/$folder" && pwd)" "$work/ending/$folder"
done
sed -i '1a #JMP END\r' "$work/ending/SIN/main.sin"
"$build/bin/corvan" --headless --data "$work/ending" --input "$replays/ending.txt" --shots "$work/shots"

mkdir -p "$here/docs"
cp "$work/shots/choice.png" "$here/docs/scene-choice.png"
cp "$work/shots/bell-tower.png" "$here/docs/scene-picture.png"
cp "$work/shots/roll-slime.png" "$here/docs/staff-roll.png"
echo "docs/scene-choice.png docs/scene-picture.png docs/staff-roll.png"
