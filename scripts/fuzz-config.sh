#!/usr/bin/env bash
# Builds the configuration readers' libFuzzer target with clang (address and undefined-behaviour
# sanitizers) and runs it for a short time. Not part of CI.
#   scripts/fuzz-config.sh [seconds]        default 60
# New inputs go to build-fuzz-config/corpus, crashing inputs to build-fuzz-config/artifacts.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz-config}

if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: apt-get install clang libclang-rt-14-dev" >&2
  exit 1
fi

cmake -S "$root/fuzz/config" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target config_reader_fuzz -j3

mkdir -p "$build/corpus" "$build/artifacts"
exec "$build/config_reader_fuzz" \
  -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
  "$build/corpus" "$root/fuzz/config/corpus"
