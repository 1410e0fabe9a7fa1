#!/bin/sh
# The README's benchmark tables pass scripts/bench_tables.py --check, and the check fails on a table
# that names a benchmark game_bench lacks, on a ragged row and on a mode the level runner does not play.
# Usage: bench_tables_check.sh SOURCE_DIR BUILD_DIR
src=$1 build=$2
script="$src/scripts/bench_tables.py"
/usr/bin/python3 "$script" --check --build "$build" || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# broken NAME SED-EXPRESSION TEXT: the README edited by the expression fails the check, saying TEXT.
broken() {
  sed "$2" "$src/README.md" >"$work/README.md"
  if cmp -s "$src/README.md" "$work/README.md"; then echo "$1: the edit changed nothing"; status=1; return; fi
  if /usr/bin/python3 "$script" --check --build "$build" --readme "$work/README.md" 2>"$work/err"; then
    echo "$1: passed the check"; status=1
  elif ! grep -qF "$3" "$work/err"; then
    echo "$1: the error does not say '$3':"; cat "$work/err"; status=1
  fi
}
broken "an unknown benchmark" 's/`BM_ProfileLoad`/`BM_NoSuchBenchmark`/' "BM_NoSuchBenchmark"
broken "a ragged row" 's/^| `BM_ProfileLoad` | one load from the file |/| `BM_ProfileLoad` |/' "cells"
broken "an unknown mode" 's/^| all | 42 |/| NOSUCHMODE | 42 |/' "NOSUCHMODE"
exit $status
