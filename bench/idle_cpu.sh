#!/usr/bin/env bash
# CPU the whole game process spends while a screen waits for the player: the real SDL window on
# a virtual X server (no GPU, so GL would be Mesa's software rasteriser), brought to each screen
# with xdotool, and utime + stime of all its threads read from /proc/PID/stat over SECONDS.
# Prints % of one core per screen; with BEFORE=path/to/another/corvan, that build's figure
# beside ours (for example a build of an older commit, for scale). SHOTS=DIR keeps a picture of
# each screen as it was measured; SCREENS="title shop ..." measures only those.
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]
# Needs xvfb-run and xdotool. It is a benchmark: the figures depend on the machine and its load.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
seconds=${2:-10}

if [ -z "${IDLE_CPU_INNER:-}" ]; then
  exec env IDLE_CPU_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build" "$seconds"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A scratch game folder, so nothing a run writes lands in the build's demo.
mkdir -p "$work/game"
for folder in SIN BMP MUSIC DAT; do
  ln -s "$build/demo/$folder" "$work/game/$folder"
done
export XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy
hz=$(getconf CLK_TCK)

pid=
wid=
start_game() {
  "$1" --data "$work/game" --scale 1 --mute >"$work/game.log" 2>&1 &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --name '^Corvan$' | head -1)
  sleep 3  # the logo's second and the loading
}
stop_game() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
now_ms() { date +%s%3N; }

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.5; }
rclick() { xdotool mousemove --window "$wid" "$1" "$2" click 3; sleep 0.5; }
# Ctrl held fast-forwards the story; the pointer rests where a click picks nothing.
hold_ctrl() { xdotool mousemove --window "$wid" 400 500 keydown ctrl; sleep "$1"; xdotool keyup ctrl; sleep 0.5; }

# The roads to each screen, as the demo's replays take them.
to_title() { :; }
to_load_list() { click 600 391; }
to_scene() { click 600 330; sleep 3; }
to_hidden() { to_scene; rclick 400 300; }
to_choice() { click 600 330; hold_ctrl 5; }
to_command_turn() { to_choice; click 170 102; hold_ctrl 8; }
to_yes_no() { to_command_turn; click 691 202; click 400 500; click 400 500; }  # a click beside it does nothing
to_status() { to_command_turn; click 691 165; }
to_shop() {
  to_command_turn
  click 609 276; click 609 128; hold_ctrl 4   # ruler 0 hunts
  click 691 276; hold_ctrl 3                  # ruler 1 passes
  click 609 128; click 400 500; click 400 500; click 400 500  # ruler 2 opens the shop
}
to_party() { to_choice; click 170 74; hold_ctrl 6; }
to_battle() { to_party; click 410 129; rclick 400 300; click 290 200; sleep 4; }

# % of a core over `seconds` on the screen the road leads to.
waiting() {
  start_game "$1"
  "$2"
  sleep 1
  if [ -n "${SHOTS:-}" ]; then
    mkdir -p "$SHOTS"
    python3 "$here/bench/x11_shot.py" "$SHOTS/${2#to_}-$tag.png"
  fi
  local t0 c0 t1 c1
  t0=$(now_ms); c0=$(cpu_ticks)
  sleep "$seconds"
  t1=$(now_ms); c1=$(cpu_ticks)
  stop_game
  echo "$(( (c1 - c0) * 1000000 / hz / (t1 - t0) ))"
}

# While text types: CPU counted over 0.4 s of each of eight lines of the opening, from 0.1 s
# after the click that shows it (the click's own step, a new picture read from disk, is not typing).
typing() {
  start_game "$1"
  click 600 330
  local spent=0 span=0 t0 c0 t1 c1
  for _ in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$wid" 400 500 click 1
    sleep 0.1
    t0=$(now_ms); c0=$(cpu_ticks)
    sleep 0.4
    t1=$(now_ms); c1=$(cpu_ticks)
    spent=$((spent + c1 - c0)); span=$((span + t1 - t0))
    sleep 0.7
  done
  stop_game
  echo "$(( spent * 1000000 / hz / span ))"
}

percent() { printf '%d.%d' $(($1 / 10)) $(($1 % 10)); }

ours="$build/bin/corvan"
printf '%-28s %10s' "screen (% of a core)" "corvan"
[ -n "${BEFORE:-}" ] && printf ' %10s' "before"
printf '\n'
for screen in ${SCREENS:-title load_list scene hidden choice yes_no command_turn status shop party battle typing}; do
  printf '%-28s' "$screen"
  tag=ours
  for binary in "$ours" ${BEFORE:+"$BEFORE"}; do
    if [ "$screen" = typing ]; then
      value=$(typing "$binary")
    else
      value=$(waiting "$binary" "to_$screen")
    fi
    printf ' %10s' "$(percent "$value")"
    tag=before
  done
  printf '\n'
done
