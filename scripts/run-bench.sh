#!/usr/bin/env bash
# Runs every benchmark of the build. `--quick` (CI) runs each at its smaller sizes with a
# minimal time, so that a benchmark that cannot finish fails the run.
# Every benchmark gets a temporary folder of its own, removed after it whatever its end (its
# databases and files go there); the run goes on past a failing benchmark and fails at the end.
set -uo pipefail
BUILD=build
QUICK=0
for a in "$@"; do
  case "$a" in
    --quick) QUICK=1 ;;
    *) BUILD=$a ;;
  esac
done
MIN_TIME=0.2
LIMIT=0  # seconds a benchmark may take; 0: no limit
if [ "$QUICK" = 1 ]; then
  MIN_TIME=0.01
  LIMIT=${VELMORA_BENCH_LIMIT:-600}
  export VELMORA_BENCH_QUICK=1
  # The MT940 comparison on three small files, aqbanking-cli once.
  export STATEMENT_SIZES=${STATEMENT_SIZES:-1 3 10} AQ_RUNS=${AQ_RUNS:-1}
fi
# The data benchmark compares its Polish sort with GNU sort in the pl_PL.UTF-8 locale.
if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO localedef -i pl_PL -f UTF-8 pl_PL.UTF-8 || echo "pl_PL.UTF-8 could not be made; the GNU sort figure is skipped"
fi
# The window benchmarks draw offscreen unless a display is asked for.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The benchmarks find the project's update scripts here.
export VELMORA_SOURCE_DIR=${VELMORA_SOURCE_DIR:-$(cd "$(dirname "$0")/.." && pwd)}
# On the build's disk, as the benchmarks' own files beside them were.
TMP_ROOT=$(mktemp -d "$(cd "$BUILD" && pwd)/bench-tmp-XXXXXX")
trap 'rm -rf "$TMP_ROOT"' EXIT
# One benchmark in a folder of its own, removed after it; its output in $TMP_ROOT/<name>.out
# (with LIVE=1 shown as it comes too), its exit status in $TMP_ROOT/<name>.rc.
run_one() {
  local b=$1 name work start rc
  name=$(basename "$b")
  work="$TMP_ROOT/$name"
  mkdir -p "$work"
  start=$(date +%s)
  if [ "$LIVE" = 1 ]; then
    TMPDIR="$work" VELMORA_TEST_TMP="$work" timeout "$LIMIT" "$b" --benchmark_min_time="$MIN_TIME" 2>&1 |
      tee "$TMP_ROOT/$name.out"
    rc=${PIPESTATUS[0]}
  else
    TMPDIR="$work" VELMORA_TEST_TMP="$work" timeout "$LIMIT" "$b" --benchmark_min_time="$MIN_TIME" \
      > "$TMP_ROOT/$name.out" 2>&1
    rc=$?
  fi
  # A benchmark that reported an error has not run through either.
  if [ "$rc" -eq 0 ] && grep -q "ERROR OCCURRED" "$TMP_ROOT/$name.out"; then rc=1; fi
  rm -rf "$work"
  echo "== $name: exit $rc, $(( $(date +%s) - start )) s" >> "$TMP_ROOT/$name.out"
  echo "$rc" > "$TMP_ROOT/$name.rc"
}
failed=()
# What a benchmark wrote (unless it was shown already) and its end.
report() {
  local name rc
  name=$(basename "$1")
  rc=$(cat "$TMP_ROOT/$name.rc")
  if [ "$LIVE" = 1 ]; then tail -n 1 "$TMP_ROOT/$name.out"; else echo "== $name"; cat "$TMP_ROOT/$name.out"; fi
  [ "$rc" -eq 0 ] || failed+=("$name ($rc)")
  rm -f "$TMP_ROOT/$name.out" "$TMP_ROOT/$name.rc"
}
benches=()
for b in "$BUILD"/bench/*_bench; do
  [ -x "$b" ] && benches+=("$b")
done
# The full run measures: one benchmark at a time, its output as it comes. The quick run only
# shows that each runs through: as many at a time as there are cores, at most four
# (VELMORA_BENCH_JOBS), each one's output whole once it has ended, in the order of the names.
JOBS=1
if [ "$QUICK" = 1 ]; then
  JOBS=$(nproc)
  [ "$JOBS" -le 4 ] || JOBS=4
  JOBS=${VELMORA_BENCH_JOBS:-$JOBS}
fi
LIVE=0
if [ "$JOBS" -le 1 ]; then LIVE=1; fi
next=0
for i in "${!benches[@]}"; do
  if [ "$LIVE" = 1 ]; then
    echo "== $(basename "${benches[$i]}")"
    run_one "${benches[$i]}"
  else
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
    run_one "${benches[$i]}" &
  fi
  while [ "$next" -le "$i" ] && [ -f "$TMP_ROOT/$(basename "${benches[$next]}").rc" ]; do
    report "${benches[$next]}"
    next=$((next + 1))
  done
done
wait
while [ "$next" -lt "${#benches[@]}" ]; do
  report "${benches[$next]}"
  next=$((next + 1))
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "Benchmarks that did not run through: ${failed[*]}" >&2
  exit 1
fi
