#!/usr/bin/env bash
# The include check passes on the tree and fails on each planted wrong include; the docs'
# layer table is the one the layer graph writes.
# Usage: check-includes-test.sh LAYERS.TXT
set -uo pipefail
project="$(cd "$(dirname "$0")/../.." && pwd)"
table="$1"
check() { "$project/scripts/check-includes.sh" --table "$table" "$@"; }
status=0

expect() {  # expect pass|fail FILE LINE [message]
  local want="$1" file="$2" include="$3" tree
  tree=$(mktemp -d)
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$include" >"$tree/$file"
  out=$(check "$tree" 2>&1)
  rc=$?
  rm -rf "$tree"
  if { [ "$want" = pass ] && [ $rc -ne 0 ]; } || { [ "$want" = fail ] && [ $rc -eq 0 ]; }; then
    echo "FAILED: $file with '$include' should $want: $out"
    status=1
  elif [ "$want" = fail ] && ! grep -q "$file:1:" <<<"$out"; then
    echo "FAILED: $file with '$include': the error names no file and line: $out"
    status=1
  fi
}

expect fail src/platform/core/Engine.cpp '#include "race/LapDisplay.h"'
expect fail src/platform/core/Engine.h '#include "state/GameManager.h"'
expect fail src/platform/core/Engine.cpp '#include "packages/vehicle/AIDriver.h"'
expect fail src/packages/vehicle/AIDriver.cpp '#include "packages/track/TrackBuilder.h"'
expect fail src/packages/racepos/CarLaps.cpp '#include "flow/LoadLevel.h"'
expect fail src/state/GameManager.cpp '#include "race/CarActivator.h"'
expect fail src/race/LapDisplay.cpp '#include "app/App.h"'
expect fail src/race/LapDisplay.cpp '#include "flow/LoadLevel.h"'
expect fail src/race/LapDisplay.cpp '#include <SDL.h>'
expect fail src/platform/render/RenderTexture.h '#include <GLES3/gl3.h>'
expect fail src/state/Store.cpp '#include <sqlite3.h>'
expect fail tests/platform/DriverTest.cpp '#include "race/RaceTimer.h"'
expect fail tests/race/LapsTest.cpp '#include <sqlite3.h>'
# Spacing, climbing paths and every backend's own prefix.
expect fail src/race/LapDisplay.cpp '#include "../flow/LoadLevel.h"'
expect fail src/race/LapDisplay.cpp ' #include "flow/LoadLevel.h"'
expect fail src/race/LapDisplay.cpp '#  include   "flow/LoadLevel.h"'
expect fail src/race/LapDisplay.cpp '#include "platform/../flow/LoadLevel.h"'
expect fail src/platform/core/Engine.cpp '#include "platform/../state/GameManager.h"'
expect fail src/race/LapDisplay.cpp '#include <recastnavigation/Recast.h>'
expect fail src/race/LapDisplay.cpp '#include <bullet/btBulletDynamicsCommon.h>'
expect fail src/race/LapDisplay.cpp '#include <SDL2/SDL.h>'
expect fail src/garage/CarManager.cpp '#include <sqlite3.h>'
expect fail src/platform/core/Engine.h '#include <sqlite3.h>'
expect fail src/race/LapDisplay.cpp '#include <race/../flow/LoadLevel.h>'
expect fail src/career/QuickRace.cpp '#include "packages/track/TrackBuilder.h"'
expect fail src/state/GameManager.cpp '#include "packages/track/TrackBuilder.h"'
expect pass src/settings/MyControls.cpp '#include "packages/vehicle/VehicleController.h"'
expect pass src/race/LapDisplay.cpp '#include <vector>'
expect fail src/race/LapDisplay.cpp '#include "platform/store/WalFile.h"'
expect fail tests/race/LapsTest.cpp '#include "platform/render/Renderer.h"'
expect pass tests/platform/store/WalFileTest.cpp '#include "platform/store/WalFile.h"'
expect pass src/platform/render/RendererImpl.h '#include <GLES3/gl3.h>'
expect fail src/platform/render/MeshBuilder.h '#include <GLES3/gl3.h>'
expect pass tests/platform/StoreFaultsTest.cpp '#include <sqlite3.h>'
expect pass src/platform/render/Renderer.cpp '#include <GLES3/gl3.h>'
expect pass src/packages/track/TrackBuilder.cpp '#include "packages/racepos/RaceTracker.h"'
expect pass src/race/LapDisplay.cpp '#include "state/GameManager.h"'
expect pass src/app/App.cpp '#include "race/RaceRegistry.h"'

if ! out=$(check 2>&1); then
  echo "FAILED: the tree itself: $out"
  status=1
fi
if ! out=$(check --check-docs "$project/docs/engine.md" 2>&1); then
  echo "FAILED: $out"
  status=1
fi
[ $status -eq 0 ] && echo "include check: every case as expected"
exit $status
