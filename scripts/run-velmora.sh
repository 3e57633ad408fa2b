#!/usr/bin/env bash
# Starts Velmora on the embedded default database (the configuration next to the program).
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
shift || true
exec "$BUILD/apps/velmora/velmora" "$@"
