#!/usr/bin/env bash
# Durability of the saved game and of long play, on the asan build (or --build DIR):
#
#   scripts/durability.sh [--short | --long] [--build DIR]
#
# 1. Kills: the store's writer (cw_store_writer, a frame of keys per commit) is killed at
#    random moments of its stream of writes, and each time what it left is opened as the game
#    opens it: nothing it reported committed may be lost, no frame may be there in part, no
#    file may be taken for damaged. --short: 30 kills; --long: 1000.
# 2. The saved game's files (--long only; the test command runs these tests anyway): the store
#    tests on damaged, cut, foreign, unreadable and read-only files and folders, full disks
#    (acted out by tests/support/FaultVfs, and one small memory file system), killed writers,
#    a stop signal during another program's lock and a second copy of the game, run on their
#    own.
# 3. Soak: the real program races the tracks one after another headless with the autopilot,
#    plays a replay every fourth race and goes back to the main menu between races, and reports
#    its memory after the first race and at the end. --short: 400 s of game time; --long: two
#    hours.
#
# Prints one line of figures per part; exits 1 when any part found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=short
build=build/asan
while [ $# -gt 0 ]; do
  case "$1" in
    --short) mode=short ;;
    --long) mode=long ;;
    --build)
      build="$2"
      shift
      ;;
    *)
      echo "usage: scripts/durability.sh [--short | --long] [--build DIR]" >&2
      exit 2
      ;;
  esac
  shift
done

if [ "$mode" = long ]; then
  kills=1000
  soak_seconds=7200
else
  kills=30
  soak_seconds=400
fi
for binary in copperwave tests/cw_store_writer tests/cw_durability_kills; do
  if [ ! -x "$build/$binary" ]; then
    echo "no $build/$binary: build first (cmake --build --preset asan)" >&2
    exit 2
  fi
done

# Memory-backed where the system has it: the store syncs at every commit.
scratch=$(mktemp -d /dev/shm/cw-durability.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=()

echo "== kills ($mode: $kills)"
if ! "$build/tests/cw_durability_kills" "$build/tests/cw_store_writer" "$scratch/kills" "$kills"; then
  failed+=(kills)
fi

if [ "$mode" = long ]; then
  echo "== saved-game files and faults"
  if ! ALSOFT_DRIVERS=null "$build/tests/copperwave_engine_tests" --gtest_brief=1 \
    --gtest_filter='StoreFiles.*:StoreFaults.*:StoreFile.*:StoreKill.*:StoreLock.*:SettingsStore*:FrameCommit.*' \
    >"$scratch/store-tests.log" 2>&1; then
    failed+=(store-files)
    tail -n 40 "$scratch/store-tests.log" >&2
  fi
  grep -E "^\[  PASSED  \]|FAILED" "$scratch/store-tests.log" | sed 's/^/   /' || true
fi

echo "== soak ($mode: $soak_seconds s of game time)"
mkdir -p "$scratch/soak"
# Without the address sanitizer's quarantine of freed memory (up to 256 MB by default), which
# would read as growth; its leak check at exit stays on.
soak_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"
if ! ALSOFT_DRIVERS=null ASAN_OPTIONS="$soak_asan" \
  python3 scripts/soak.py "$build/copperwave" "$scratch/soak" "$soak_seconds"; then
  failed+=(soak)
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "durability: faults in ${failed[*]}" >&2
  exit 1
fi
echo "durability ($mode): no faults"
