#!/usr/bin/env bash
# Damaged-folder corpus: copies of the demo game in BUILD/demo, each with one fault a modder or a
# broken disk makes, are made afresh in a scratch folder; the game (headless, a short session
# through the title, its load list and the first scenes) and `corvan-tool lint` must each get
# through every copy within 60 s and 512 MB without dying by a signal (and a case's own further
# run, such as a battle, the same).
#   scripts/damaged-corpus.sh BUILD [CASE...]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
limit_seconds=60
limit_kb=$((512 * 1024))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Cases made and listed but not yet required to pass (CORVAN_CORPUS_ALL=1 runs them): a sound
# longer than the session, which the game must end at the close.
pending=" "
# Cases whose files the game must leave as they are (no device or pipe replaced by a save), a
# check not yet required until the game's writer refuses what is not a file.
pending_kept=" "

copy_demo() {
  mkdir -p "$1"
  for sub in BMP DAT MUSIC SIN; do cp -r "$build/demo/$sub" "$1/"; done
}

# A 1 KB RLE8 bitmap whose header claims 8192 x 8192.
huge_rle_bitmap() {
  {
    printf 'BM'; printf '\x00\x04\x00\x00'; printf '\x00\x00\x00\x00'; printf '\x36\x04\x00\x00'
    printf '\x28\x00\x00\x00'; printf '\x00\x20\x00\x00'; printf '\x00\x20\x00\x00'
    printf '\x01\x00\x08\x00'; printf '\x01\x00\x00\x00'; printf '\x00\x00\x00\x00'
    printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
    head -c 1024 /dev/zero
    printf '\x10\x01\x00\x01'
  } > "$1"
}

# Replaces the main script's first line with a loop that never waits for the player.
loop_main() {
  printf '#%%%% loop\n#LABEL L\n%s\n#JMP L\n' "$2" > "$1/SIN/main.sin"
}

# BYTES bytes of text (double-byte characters, no spaces) on stdout.
long_text() { head -c "$1" /dev/zero | tr '\0' '\260'; }

# A main script whose first scene has one line of PREFIX and BYTES bytes of text, then AFTER
# (lines end in CR LF, as a line end straight after a double-byte character needs).
long_line_main() {
  local dir=$1 prefix=$2 bytes=$3 after=${4:-}
  { printf '#%%%% long line\r\n#MUSIC scene.mid\r\n#PICTURE town.bmp\r\n%s' "$prefix"; long_text "$bytes"
    printf '\r\n%s\r\n' "${after//$'\n'/$'\r\n'}"
  } > "$dir/SIN/main.sin"
}

# Field 2 (the first number) of every row of a table set to a word.
word_in_numbers() { LC_ALL=C sed -i 's/^\([^,]*\),[^,]*/\1,many/' "$1"; }

# A save image of a new game with one 32-bit field at OFFSET set to VALUE.
spoilt_save() {
  local out=$1 offset=$2 value=$3
  mkdir -p "$(dirname "$out")"
  "$build/bin/corvan-tool" save new "$dir" "$out" > /dev/null
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((value & 255)) $(((value >> 8) & 255)) \
    $(((value >> 16) & 255)) $(((value >> 24) & 255)))" |
    dd of="$out" bs=1 seek="$offset" conv=notrunc status=none
}

# A READ.DAT of 6 M scripts without a line read: 60 MB of names, refused without reading them.
readmarks_of_names() {
  perl -e 'print "CVREAD1\n"; print pack("vVV", 4, $_, 0) for 0 .. 5999999; print pack("V", 0)' > "$1"
}

# A silent 8-bit mono wave of SECONDS at 8 kHz.
long_wave() {
  local bytes=$(($2 * 8000))
  {
    printf 'RIFF'; printf "$(printf '\\x%02x' $(((bytes + 36) & 255)) $((((bytes + 36) >> 8) & 255)) \
      $((((bytes + 36) >> 16) & 255)) $((((bytes + 36) >> 24) & 255)))"
    printf 'WAVEfmt '; printf '\x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00'
    printf 'data'; printf "$(printf '\\x%02x' $((bytes & 255)) $(((bytes >> 8) & 255)) $(((bytes >> 16) & 255)) \
      $(((bytes >> 24) & 255)))"
    head -c "$bytes" /dev/zero | tr '\0' '\200'
  } > "$1"
}

# A session of its own that makes the game write its files: text read in a new game, the
# settings panel opened and closed, a quick save asked for.
writes=$'wait 1000\nmove 600 330\nclick 600 330\n'
for i in $(seq 10); do writes+=$'tick 5\nclick 400 500\n'; done
writes+=$'key f1\nkey f1\nkey f5\nclose\n'

le32() {
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) \
    $((($1 >> 24) & 255)))"
}

# A 60 MB wave of 8-bit samples at 1 Hz: under the file cap, it claims almost two years of sound.
days_of_sound() {
  local n=60000000
  {
    printf 'RIFF'; le32 $((n + 36)); printf 'WAVEfmt '; le32 16
    printf '\x01\x00\x01\x00'; le32 1; le32 1; printf '\x01\x00\x08\x00'
    printf 'data'; le32 "$n"
    head -c "$n" /dev/zero | tr '\0' '\200'
  } > "$1"
}

make_case() {
  local name=$1 dir=$2
  copy_demo "$dir"
  # What a case adds to the game's command line, its own input, and a further bounded run.
  opts=()
  extra=()
  more_input=""
  case $name in
    pristine) ;;
    dat-folder) rm "$dir/DAT/char.dat"; mkdir "$dir/DAT/char.dat" ;;
    sin-folder) rm "$dir/SIN/prom.sin"; mkdir "$dir/SIN/prom.sin" ;;
    dat-fifo) rm "$dir/DAT/monster.dat"; mkfifo "$dir/DAT/monster.dat" ;;
    sin-fifo) rm "$dir/SIN/prom.sin"; mkfifo "$dir/SIN/prom.sin" ;;
    dat-devzero) rm "$dir/DAT/wepon.dat"; ln -s /dev/zero "$dir/DAT/wepon.dat" ;;
    bmp-huge-rle) huge_rle_bitmap "$dir/BMP/TITLE.BMP" ;;
    bmp-many-huge) for f in "$dir"/BMP/*; do huge_rle_bitmap "$f"; done ;;
    levelup-missing) rm "$dir/SIN/levelup.sin" ;;
    levelup-damaged) head -c 4096 /dev/urandom > "$dir/SIN/levelup.sin" ;;
    loop-music) loop_main "$dir" '#MUSIC x.mid' ;;
    loop-picture) loop_main "$dir" '#PICTURE town.bmp' ;;
    loop-unknown) loop_main "$dir" '#FOO' ;;
    loop-plain) loop_main "$dir" '#$n=$n+1' ;;
    table-word) word_in_numbers "$dir/DAT/char.dat"; word_in_numbers "$dir/DAT/monster.dat" ;;
    table-huge-line) head -c 10000000 /dev/zero | tr '\0' '7' >> "$dir/DAT/monster.dat" ;;
    table-extra-columns) sed -i 's/$/,1,2,3,4,5/' "$dir/DAT/wepon.dat" "$dir/DAT/subunit.dat" ;;
    table-cut-short) truncate -s $(($(stat -c %s "$dir/DAT/acc.dat") / 2)) "$dir/DAT/acc.dat" ;;
    char-empty) : > "$dir/DAT/char.dat" ;;
    char-truncated) truncate -s $(($(stat -c %s "$dir/DAT/char.dat") / 3)) "$dir/DAT/char.dat" ;;
    dungeon-empty) : > "$dir/DAT/dungeon.dat" ;;
    dungeon-truncated) truncate -s 20 "$dir/DAT/dungeon.dat" ;;
    table-extremes)
      sed -i 's/,[0-9][0-9]*/,2147483647/g' "$dir/DAT/char.dat" "$dir/DAT/wepon.dat" "$dir/DAT/acc.dat"
      sed -i 's/,[0-9][0-9]*/,-2147483648/g' "$dir/DAT/monster.dat" ;;
    case-clash) cp "$dir/BMP/LOGO.BMP" "$dir/BMP/title.bmp" ;;
    line-narration) long_line_main "$dir" '' 15000000 ;;
    line-speech) long_line_main "$dir" $'#UFACE 0,1\n\'A ' 15000000 ;;
    line-picture-name) long_line_main "$dir" '#PICTURE ' 15000000 'Then.' ;;
    line-expression) long_line_main "$dir" '#$1=$' 15000000 $'#$2=$1+1\nThen.' ;;
    line-question) long_line_main "$dir" '#SEL 2' 1300000 $'#S Yes,L\n#S No,L\n#LABEL L\nThen.' ;;
    save-leftover) mkdir -p "$dir/SAVE"; head -c 5000 /dev/zero > "$dir/SAVE/CVSAVE0.DAT.a1B2c3" ;;
    save-unreadable) mkdir -p "$dir/SAVE/CVSAVE0.DAT" "$dir/SAVE/CVSAVE1.DAT" ;;
    save-impossible)
      spoilt_save "$dir/SAVE/CVSAVE0.DAT" 12560 -7          # week
      spoilt_save "$dir/SAVE/CVSAVE1.DAT" 12556 99999 ;;    # floor
    save-devnode)
      # A private device node (the null device) where the game reads and writes its files;
      # without the right to make one, a pipe stands in.
      mkdir -p "$dir/SAVE"
      for f in CVSAVE0.DAT READ.DAT CVAUTO.DAT; do
        mknod "$dir/SAVE/$f" c 1 3 2> /dev/null || mkfifo "$dir/SAVE/$f"
      done
      opts=(--continue)
      more_input=$writes ;;
    save-fifos)
      mkdir -p "$dir/SAVE"
      for f in READ.DAT CVQUICK.DAT settings.ini; do mkfifo "$dir/SAVE/$f"; done
      opts=(--continue --settings "$dir/SAVE/settings.ini")
      more_input=$writes ;;
    skill-intmax)
      # Every monster skill hits random foes INT_MAX times; the battle tool fights with them.
      LC_ALL=C sed -i 's/^\([^,]*\),[^,]*,[^,]*,\([^,]*\),\([^,]*\),[^,]*/\1,0,5,\2,\3,2147483647/' \
        "$dir/DAT/monsterskill.dat"
      extra=("$build/bin/corvan-tool" battle "$dir" --party 0,1,2 --enemies 0,1,2,3 --max-actions 200) ;;
    readmarks-huge) mkdir -p "$dir/SAVE"; readmarks_of_names "$dir/SAVE/READ.DAT" ;;
    sound-long)
      long_wave "$dir/MUSIC/long.wav" 600
      printf '#%%%% a long sound\n#SOUND long.wav\nafter the sound\n' > "$dir/SIN/main.sin"
      opts=(--no-music) ;;
    wav-days) for f in "$dir"/MUSIC/*.wav; do days_of_sound "$f"; done ;;
    *) echo "unknown case $name" >&2; return 1 ;;
  esac
}

all_cases="pristine dat-folder sin-folder dat-fifo sin-fifo dat-devzero bmp-huge-rle bmp-many-huge
  levelup-missing levelup-damaged loop-music loop-picture loop-unknown loop-plain table-word
  table-huge-line table-extra-columns table-cut-short char-empty char-truncated dungeon-empty
  dungeon-truncated table-extremes case-clash save-leftover save-unreadable save-impossible
  save-devnode save-fifos skill-intmax readmarks-huge sound-long
  line-narration line-speech line-picture-name line-expression line-question wav-days"
cases=${*:-$all_cases}

# The title, its load list with the first three slots, a new game and its first scenes.
{
  echo "wait 1000"
  echo "move 600 391"; echo "click 600 391"
  for y in 128 165 202; do echo "move 609 $y"; echo "click 609 $y"; done
  echo "rclick 400 300"
  echo "move 600 330"; echo "click 600 330"
  for i in $(seq 40); do echo "tick 5"; echo "move 400 500"; echo "click 400 500"; done
  echo "close"
} > "$work/input.txt"

# Runs a command with the corpus's time and memory bounds; prints its exit status.
bounded() {
  local status=0
  (ulimit -v "$limit_kb"; exec timeout -s KILL "$limit_seconds" "$@") > "$work/out" 2>&1 < /dev/null || status=$?
  echo "$status"
}

failed=0
for name in $cases; do
  if [[ $pending == *" $name "* && -z ${CORVAN_CORPUS_ALL:-} ]]; then
    echo "   $name: pending"
    continue
  fi
  dir="$work/$name"
  make_case "$name" "$dir"
  # The kinds of the save folder's entries before the run, to see that none was replaced.
  kinds_before=$(cd "$dir" && find SAVE -maxdepth 1 -printf '%p %y\n' 2> /dev/null | sort || true)
  mute=(--mute)
  [[ $name == sound-long ]] && mute=()
  input=$work/input.txt
  if [[ -n $more_input ]]; then
    input=$work/input-$name.txt
    printf '%s' "$more_input" > "$input"
  fi
  game=$(bounded "$build/bin/corvan" --headless "${mute[@]}" --data "$dir" "${opts[@]}" --input "$input")
  lint=$(bounded "$build/bin/corvan-tool" lint "$dir")
  more=0
  (( ${#extra[@]} )) && more=$(bounded "${extra[@]}")
  verdict=ok
  # 137 is the timeout's kill; anything from 128 up is a signal, 134 an abort.
  if (( game >= 124 || lint >= 124 || more >= 124 )); then verdict=FAILED; failed=1; fi
  if [[ $pending_kept == *" $name "* ]]; then
    kinds_after=$(cd "$dir" && find SAVE -maxdepth 1 -printf '%p %y\n' 2> /dev/null | sort || true)
    changed=$(comm -23 <(echo "$kinds_before" | grep -v ' f$' || true) <(echo "$kinds_after"))
    if [[ -n $changed ]]; then
      if [[ -n ${CORVAN_CORPUS_ALL:-} ]]; then
        verdict="FAILED (replaced: $(echo $changed))"; failed=1
      else
        verdict="$verdict (replaced, pending: $(echo $changed))"
      fi
    fi
  fi
  if [[ $name == save-leftover && -e $dir/SAVE/CVSAVE0.DAT.a1B2c3 ]]; then
    verdict="FAILED (the interrupted save's file is still there)"; failed=1
  fi
  echo "   $name: game $game, lint $lint$( (( ${#extra[@]} )) && echo ", ${extra[1]} $more"): $verdict"
  rm -rf "$dir"
done
exit $failed
