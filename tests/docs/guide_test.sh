#!/usr/bin/env bash
# The modding guide must name every script keyword the interpreter recognises, every column
# of every table the loader reads, and every face and battle sprite file. Both lists come from the engine's own sources, so a keyword
# or a column added there without a word in the guide fails here.
set -euo pipefail
src=$1
guide=$src/docs/making-a-game.md
missing=0

# require_mentions WHAT PATTERN WORD...: each WORD must stand in the guide as PATTERN makes it.
require_mentions() {
  local what=$1 pattern=$2
  shift 2
  [ $# -gt 0 ] || { echo "no ${what}s found in the engine's sources"; exit 1; }
  for word in "$@"; do
    # shellcheck disable=SC2059
    if ! grep -qF "$(printf "$pattern" "$word")" "$guide"; then
      echo "the guide does not mention the $what $word"
      missing=1
    fi
  done
}

keywords=$(grep -o 'BeginsWith([a-z]*, "[^"]*")' "$src/src/script/ScriptEngine.cpp" | sed 's/.*"\(.*\)")$/\1/' | sort -u)
# The column names the table checker reports, in the order of each table's columns.
columns=$(sed -n '/^const TableColumns& ColumnsOf/,/switch/p' "$src/src/data/TableCheck.cpp" | grep -o '"[A-Za-z0-9]*"' | tr -d '"' | sort -u)
# shellcheck disable=SC2086
require_mentions "script keyword" '`%s' $keywords
# shellcheck disable=SC2086
require_mentions "table column" '`%s`' $columns
# The faces and battle sprites, by the engine's own tables of file names.
pictures_of() { sed -n "/$1 = {/,/};/p" "$src/src/data/ConstantTables.cpp" | grep -o '"[^"]*\.bmp"' | tr -d '"'; }
# shellcheck disable=SC2046
require_mentions "face picture" '`%s`' $(pictures_of g_faceBitmaps)
# shellcheck disable=SC2046
require_mentions "battle sprite" '`%s`' $(pictures_of g_battleSpriteBitmaps)
exit $missing
