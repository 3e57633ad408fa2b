#!/usr/bin/env bash
# Installs every Debian package the suite needs to build, test and run, and makes the
# pl_PL.UTF-8 locale. Idempotent: packages and the locale already present are not made again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config lld
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  qt6-base-dev libqt6printsupport6 qt6-qpa-plugins qt6-translations-l10n
  libxerces-c-dev libboost-regex-dev libcurl4-openssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-liberation fonts-dejavu-core xdotool
  python3 ccache libssl-dev locales
  firebird3.0-server
  python3-dbf python3-dbfread python3-num2words unrtf poppler-utils libxml2-utils pxlib-dev
  libreoffice-writer-nogui libreoffice-calc-nogui
  aqbanking-tools nodejs bc zint zbar-tools
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The users' locale: the tests run a second time under it.
if ! locale -a 2>/dev/null | grep -qix 'pl_PL\.utf-\?8'; then
  echo "Making the pl_PL.UTF-8 locale"
  if grep -q '^# *pl_PL\.UTF-8 UTF-8' /etc/locale.gen; then
    $SUDO sed -i 's/^# *\(pl_PL\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^pl_PL\.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'pl_PL.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
