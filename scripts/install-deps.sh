#!/usr/bin/env bash
# Installs every Debian package the suite needs to build, test and run. Idempotent:
# packages already present are not asked for again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  qt6-base-dev libqt6printsupport6 qt6-qpa-plugins
  libxerces-c-dev libboost-regex-dev libcurl4-openssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-liberation fonts-dejavu-core xdotool
  python3 ccache libssl-dev locales
  firebird3.0-server
  python3-dbf python3-dbfread unrtf poppler-utils libxml2-utils pxlib-dev
  libreoffice-writer-nogui libreoffice-calc-nogui
  aqbanking-tools nodejs bc
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
