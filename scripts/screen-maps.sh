#!/bin/bash
# Draws the guide's screen maps into docs/: a game made by `corvan-tool new`, whose pictures carry
# their file names, sizes and cells, played headless through its screens.
#   scripts/screen-maps.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/corvan-tool" new "$work/game" --lang en > /dev/null
cat > "$work/walk.txt" <<'WALK'
wait 1000
shot title
click 600 330
tick 80
click 400 500
tick 80
shot scene
click 400 500
tick 20
click 400 500
tick 40
shot choice
choose 1
tick 20
click 400 500
tick 20
click 400 500
tick 20
expect-mode CommandTurn
shot turn
menu STATUS
tick 20
shot list
choose 1
tick 20
shot status
rclick 400 300
tick 20
rclick 400 300
tick 20
menu TANSAKU1
tick 20
menu NEXT
tick 20
click 400 500
tick 20
shot dungeon
menu RETURN
tick 20
menu SHURYOU
tick 20
menu SHOUNIN
tick 20
click 400 500
tick 20
expect-mode Shop
shot shop
choose 1
tick 20
shot shop-kind
choose 1
tick 20
shot shop-list
WALK
"$build/bin/corvan" --headless --data "$work/game" --input "$work/walk.txt" --shots "$work/shots"

# The party selection and a battle, from a scene added to a copy of the game for the purpose.
cp -r "$work/game" "$work/fight"
printf '#LABEL MAP_FIGHT\n#FINIT 0,1,2,-1\n#FIGHT\n#END\n' >> "$work/fight/SIN/main.sin"
cat > "$work/fight.txt" <<'FIGHT'
wait 1000
tick 10
expect-mode PartySelect
choose 1
choose 2
choose 3
rclick 400 300
tick 20
shot party
choose 1
tick 10
expect-mode Battle
wait 250
tick 2
wait 250
tick 2
shot battle
FIGHT
"$build/bin/corvan" --headless --data "$work/fight" --start main.sin:MAP_FIGHT --input "$work/fight.txt" \
  --shots "$work/shots"

mkdir -p "$here/docs"
for shot in title scene choice turn list status dungeon shop shop-kind shop-list party battle; do
  cp "$work/shots/$shot.png" "$here/docs/map-$shot.png"
  echo "docs/map-$shot.png"
done
