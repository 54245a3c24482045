#!/usr/bin/env bash
# Every script snippet of the modding guide (a ```sin block) must convert to the game's code page
# without a line the reader would misread, and run to its end in the script tracer.
set -euo pipefail
src=$1
tool=$2
guide=$src/docs/making-a-game.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One file per block, each starting with a comment line: the first byte of a script is its
# storage mark, not part of the snippet.
awk -v dir="$work" '
  /^```sin$/ { n++; file = sprintf("%s/snippet%02d.sin", dir, n); print "#%% snippet " n > file; inside = 1; next }
  /^```$/ && inside { inside = 0; close(file); next }
  inside { print >> file }
' "$guide"

count=$(find "$work" -name 'snippet*.sin' | wc -l)
[ "$count" -gt 0 ] || { echo "the guide has no \`\`\`sin snippet"; exit 1; }
failed=0
for snippet in "$work"/snippet*.sin; do
  if ! "$tool" sin to-game "$snippet" "$snippet.game" 2>"$work/why"; then
    echo "guide snippet $(basename "$snippet") does not read as written:"
    cat "$work/why"
    failed=1
    continue
  fi
  if ! "$tool" sin trace "$snippet.game" --max-steps 500 >"$work/trace"; then
    echo "guide snippet $(basename "$snippet") does not trace"
    failed=1
  elif grep -q '^max-steps$' "$work/trace"; then
    echo "guide snippet $(basename "$snippet") runs without end"
    failed=1
  fi
done
exit $failed
