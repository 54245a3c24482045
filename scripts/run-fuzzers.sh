#!/usr/bin/env bash
# Runs every fuzz harness in BINDIR for SECONDS each, starting from its seed corpus when it has one.
set -euo pipefail
bindir=$1
seconds=${2:-20}
top=$(cd "$(dirname "$0")/.." && pwd)
status=0
shopt -s nullglob
for fuzzer in "$bindir"/fuzz_*; do
  name=$(basename "$fuzzer")
  work=$(mktemp -d)
  seeds=()
  for d in "$top"/fuzz/*/corpus/"${name#fuzz_}"; do seeds+=("$d"); done
  echo "== $name for ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=4096 \
        -artifact_prefix="$work/" "$work" "${seeds[@]}" > "$work/log" 2>&1; then
    tail -n 60 "$work/log"
    echo "FAILED: $name"
    status=1
  else
    tail -n 1 "$work/log"
  fi
  rm -rf "$work"
done
exit $status
