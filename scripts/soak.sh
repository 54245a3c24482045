#!/usr/bin/env bash
# Soak: the game in BUILD (meant for the ASan/UBSan build) plays the demo on COUNT random inputs
# from a fixed seed, battles and our own layers included (a settings file of its own, so Esc
# asks before quitting as a player's game does). It must end cleanly: no sanitizer report, no signal, and
# its last input line (expect-mode) still answered.
#   scripts/soak.sh BUILD [COUNT] [SEED]
set -euo pipefail
build=$1
count=${2:-50000}
seed=${3:-20261216}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/corvan_soak_input" "$seed" "$count" > "$work/input.txt"
mkdir -p "$work/saves"
echo "== soak: $count inputs, seed $seed"
start=$(date +%s)
status=0
ASAN_OPTIONS=exitcode=86:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:exitcode=87:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp \
  SDL_AUDIODRIVER=dummy \
  timeout 1200 "$build/bin/corvan" --headless --mute --data "$build/demo" --save-dir "$work/saves" \
    --settings "$work/settings.ini" --input "$work/input.txt" > "$work/log" 2>&1 || status=$?
echo "   $(( $(date +%s) - start ))s, exit status $status"

# The last line asks for Boot, so a game that is still answering ends with status 1 and says
# which mode it is in.
if grep -q -E "AddressSanitizer|LeakSanitizer|runtime error:" "$work/log" || [ "$status" -ne 1 ] ||
   ! grep -q "expected mode Boot, the game is in" "$work/log"; then
  tail -n 60 "$work/log"
  echo "FAILED: soak (seed $seed)"
  exit 1
fi
grep "expected mode Boot" "$work/log" | sed 's/^/   /'
