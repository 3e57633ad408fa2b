#!/usr/bin/env bash
# Builds a libFuzzer target with clang (address and undefined-behaviour sanitizers) and
# runs it for a short time. Not part of CI.
#   scripts/fuzz.sh xml|config|rtf|dbf|statement [seconds]      default 60
# The fuzz build lives outside the checkout (FUZZ_BUILD_DIR, default ~/.cache/velmora-fuzz):
# new inputs go to its corpus-<target>, crashing inputs to its artifacts-<target>.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: scripts/fuzz.sh xml|config|rtf|dbf|statement [seconds]}
seconds=${2:-60}
build=${FUZZ_BUILD_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-fuzz}
case "$target" in
  xml|config|rtf|dbf|statement) ;;
  *) echo "unknown fuzz target: $target (xml, config, rtf, dbf or statement)" >&2; exit 2 ;;
esac

if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: apt-get install clang libclang-rt-14-dev" >&2
  exit 1
fi

cmake -S "$root/fuzz" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target "${target}_reader_fuzz" -j3

mkdir -p "$build/corpus-$target" "$build/artifacts-$target"
exec "$build/${target}_reader_fuzz" \
  -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/artifacts-$target/" -print_final_stats=1 \
  "$build/corpus-$target" "$root/fuzz/corpus-$target"
