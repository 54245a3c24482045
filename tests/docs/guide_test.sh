#!/usr/bin/env bash
# The modding guide must name every script keyword the interpreter recognises and every column
# of every table the loader reads. Both lists come from the engine's own sources, so a keyword
# or a column added there without a word in the guide fails here.
set -euo pipefail
src=$1
guide=$src/docs/making-a-game.md
missing=0

keywords=$(grep -o 'BeginsWith([a-z]*, "[^"]*")' "$src/src/script/ScriptEngine.cpp" | sed 's/.*"\(.*\)")$/\1/' | sort -u)
[ -n "$keywords" ] || { echo "no script keywords found in the interpreter"; exit 1; }
for kw in $keywords; do
  if ! grep -qF "\`$kw" "$guide"; then
    echo "the guide does not mention the script keyword $kw"
    missing=1
  fi
done

# The column names the table checker reports, in the order of each table's columns.
columns=$(sed -n '/^const TableColumns& ColumnsOf/,/switch/p' "$src/src/data/TableCheck.cpp" | grep -o '"[A-Za-z0-9]*"' | tr -d '"' | sort -u)
[ -n "$columns" ] || { echo "no table columns found in the table checker"; exit 1; }
for column in $columns; do
  if ! grep -qF "\`$column\`" "$guide"; then
    echo "the guide does not mention the table column $column"
    missing=1
  fi
done

exit $missing
