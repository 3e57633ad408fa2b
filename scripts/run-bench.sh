#!/usr/bin/env bash
# Runs every benchmark of the build; not part of CI.
set -euo pipefail
BUILD=${1:-build}
# The data benchmark compares its Polish sort with GNU sort in the pl_PL.UTF-8 locale.
if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO localedef -i pl_PL -f UTF-8 pl_PL.UTF-8 || echo "pl_PL.UTF-8 could not be made; the GNU sort figure is skipped"
fi
# The window benchmarks draw offscreen unless a display is asked for.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for b in "$BUILD"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
