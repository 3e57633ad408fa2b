#!/usr/bin/env bash
# Builds a libFuzzer target with clang (address and undefined-behaviour sanitizers) and
# runs it for a short time. Not part of CI.
#   scripts/fuzz.sh xml|config|rtf|dbf|statement|ini|registry|text [seconds]      default 60
# The fuzz build lives outside the checkout (FUZZ_BUILD_DIR, default ~/.cache/velmora-fuzz):
# new inputs go to its corpus-<target>, crashing inputs to its artifacts-<target>.
# STATEMENT_FAMILY=mt940|comma|txt|wyc keeps the statement target to one family of readers,
# with the family's own corpus (corpus-statement-<family>) and seeds.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: scripts/fuzz.sh xml|config|rtf|dbf|statement|ini|registry|text [seconds]}
seconds=${2:-60}
build=${FUZZ_BUILD_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-fuzz}
case "$target" in
  xml|config|rtf|dbf|statement|ini|registry|text) ;;
  *) echo "unknown fuzz target: $target (xml, config, rtf, dbf, statement, ini, registry or text)" >&2; exit 2 ;;
esac

if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: apt-get install clang libclang-rt-14-dev" >&2
  exit 1
fi

cmake -S "$root/fuzz" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target "${target}_reader_fuzz" -j3

name=$target
seeds=("$root/fuzz/corpus-$target")
if [ "$target" = statement ] && [ -n "${STATEMENT_FAMILY:-}" ]; then
  export STATEMENT_FAMILY
  name=statement-$STATEMENT_FAMILY
  case "$STATEMENT_FAMILY" in
    mt940) files=(mt940 sta2 getin mbr pko sap) ;;
    comma) files=(csv pli citi) ;;
    txt) files=(txt unl) ;;
    wyc) files=(wyc) ;;
    *) echo "unknown STATEMENT_FAMILY: $STATEMENT_FAMILY (mt940, comma, txt or wyc)" >&2; exit 2 ;;
  esac
  mkdir -p "$build/seeds-$name"
  for f in "${files[@]}"; do cp "$root/fuzz/corpus-statement/$f" "$build/seeds-$name/"; done
  seeds=("$build/seeds-$name")
fi

mkdir -p "$build/corpus-$name" "$build/artifacts-$name"
exec "$build/${target}_reader_fuzz" \
  -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/artifacts-$name/" -print_final_stats=1 \
  "$build/corpus-$name" "${seeds[@]}"
