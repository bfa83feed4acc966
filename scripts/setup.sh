#!/usr/bin/env bash
# Installs what the build needs (Debian packages), then builds. Sourced by play.sh and test.sh.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libgles-dev libegl-dev libgl1-mesa-dri xvfb xauth
  libopenal-dev libbullet-dev libsqlite3-dev sqlite3 libcurl4-openssl-dev
  nlohmann-json3-dev libglm-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang libfuzzer-14-dev librecast-dev
  desktop-file-utils
  xdg-utils
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return
  fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  local preset="$1"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}
