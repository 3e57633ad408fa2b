#!/usr/bin/env bash
# Starts Velmora on the embedded default database (the configuration next to the program).
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
shift || true
# From the program's folder: the print templates are looked up in the current folder.
cd "$BUILD/apps/velmora"
exec ./velmora "$@"
