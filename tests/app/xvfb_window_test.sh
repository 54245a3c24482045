#!/usr/bin/env bash
# Starts the game in a real SDL window on a virtual X server and checks that the screen shows
# the whole 800 x 625 logo, pixel for pixel, at scale 1; that F11 letterboxes the whole logo in
# the 1280 x 1024 screen (scaled by 1.6 to 1280 x 1000, 12 rows of border above and below) with
# no window manager to resize the window; then that F11 again gives the same window and
# picture as before.
set -euo pipefail
corvan=$1
grab=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An 800 x 625 24-bit logo of one colour, written with printf (no other tool needed).
mkdir -p "$work/BMP"
{
  printf 'BM'
  printf '\x36\xe4\x16\x00'        # file size 1500054
  printf '\x00\x00\x00\x00\x36\x00\x00\x00'
  printf '\x28\x00\x00\x00'        # header size 40
  printf '\x20\x03\x00\x00'        # width 800
  printf '\x71\x02\x00\x00'        # height 625
  printf '\x01\x00\x18\x00'        # planes 1, 24 bits
  printf '\x00\x00\x00\x00\x00\xe4\x16\x00'
  printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  # 800 pixels of (r, g, b) = (0x33, 0x99, 0xcc) per row, 625 rows, no padding needed.
  row=$(printf '\xcc\x99\x33%.0s' $(seq 800))
  for _ in $(seq 625); do printf '%s' "$row"; done
} > "$work/BMP/LOGO.BMP"

cat > "$work/run.sh" <<INNER
"$corvan" --data "$work" --scale 1 --mute >"$work/game.log" 2>&1 &
pid=\$!
for _ in \$(seq 50); do
  sleep 0.2
  out=\$("$grab" 3399cc)
  set -- \$out
  [ "\$5" -ge 500000 ] && break
done
"$grab" 3399cc > "$work/grab.txt"
xdotool mousemove 400 300 key F11
for _ in \$(seq 25); do
  sleep 0.2
  out=\$("$grab" 3399cc)
  set -- \$out
  [ "\$3" -eq 1280 ] && [ "\$4" -eq 1000 ] && break
done
"$grab" 3399cc > "$work/full.txt"
xdotool key F11
for _ in \$(seq 25); do
  sleep 0.2
  out=\$("$grab" 3399cc)
  set -- \$out
  [ "\$3" -eq 800 ] && [ "\$4" -eq 625 ] && [ "\$5" -eq 500000 ] && break
done
"$grab" 3399cc > "$work/back.txt"
kill \$pid 2>/dev/null || true
wait \$pid 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/run.sh"

read -r x y w h count < "$work/grab.txt"
echo "logo on screen: at ($x, $y), $w x $h, $count pixels"
cat "$work/game.log"
if [ "$w" -ne 800 ] || [ "$h" -ne 625 ] || [ "$count" -ne 500000 ]; then
  echo "FAILED: expected the whole 800 x 625 logo on the screen"
  exit 1
fi
read -r x y w h count < "$work/full.txt"
echo "full screen: at ($x, $y), $w x $h, $count pixels"
if [ "$x" -ne 0 ] || [ "$y" -ne 12 ] || [ "$w" -ne 1280 ] || [ "$h" -ne 1000 ] || [ "$count" -ne 1280000 ]; then
  echo "FAILED: expected the whole logo letterboxed in the screen at (0, 12), 1280 x 1000"
  exit 1
fi
read -r x y w h count < "$work/back.txt"
echo "after F11 twice: at ($x, $y), $w x $h, $count pixels"
if [ "$w" -ne 800 ] || [ "$h" -ne 625 ] || [ "$count" -ne 500000 ]; then
  echo "FAILED: expected the whole 800 x 625 logo again after leaving full screen"
  exit 1
fi
echo "3 passed, 0 failed"
