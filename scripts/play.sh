#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game,
# e.g. ./scripts/play.sh --headless
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
install_packages
build release
exec build/release/copperwave "$@"
