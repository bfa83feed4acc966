#!/usr/bin/env bash
# Builds the libFuzzer harnesses (preset "fuzz": clang, address and undefined-behaviour
# sanitizers) and runs each for the given number of seconds (default 30), one after another.
#
#   scripts/fuzz.sh [seconds] [harness...]     harnesses: scene track driver store skin asset
#                                              options animation prefab storefiles desktop
#                                              replay (default all)
#
# Seeds: the checked-in fuzz/corpus/<harness>/ plus the game's own files; what a run learns is
# kept in build/fuzz/corpus/<harness>/ for the next run. A crash, a hang past -timeout or a
# run past the memory limit stops that harness, leaves its reproducer in
# build/fuzz/artifacts/<harness>/ and makes the script exit 1 after the others have run.
# FUZZ_JOBS=N runs N processes per harness in libFuzzer's fork mode (default 1); FUZZ_FLAGS
# adds libFuzzer flags (FUZZ_FLAGS="-ignore_crashes=1" goes on past a crash in fork mode).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
install_packages

seconds="${1:-30}"
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  harnesses=(scene track driver store skin asset options animation prefab storefiles desktop replay)
fi
jobs="${FUZZ_JOBS:-1}"
parallel=()
if [ "$jobs" -gt 1 ]; then
  parallel=(-fork="$jobs")
fi

echo "== build (fuzz)"
build fuzz

seeds_for() {
  case "$1" in
    scene) echo "assets/scenes assets/prefabs tests/fixtures/loader" ;;
    track) echo "assets/tracks tests/fixtures/tracks/builder/tracks tests/fixtures/tracks/package/tracks" ;;
    driver) echo "" ;;
    store) echo "" ;;
    skin) echo "assets/skins" ;;
    prefab) echo "assets/prefabs" ;;
    replay) echo "" ;;
    *) echo "" ;;
  esac
}

max_len_for() {
  case "$1" in
    scene) echo 65536 ;;
    track) echo 8192 ;;
    driver) echo 4096 ;;
    store) echo 32768 ;;
    skin) echo 8192 ;;
    asset) echo 1024 ;;
    options) echo 1024 ;;
    animation) echo 8192 ;;
    prefab) echo 32768 ;;
    storefiles) echo 16384 ;;
    desktop) echo 512 ;;
    replay) echo 65536 ;;
  esac
}

failed=()
for h in "${harnesses[@]}"; do
  binary="build/fuzz/fuzz/${h}_fuzzer"
  if [ ! -x "$binary" ]; then
    echo "no harness '$h' (scene, track, driver, store, skin, asset, options, animation, prefab, storefiles, desktop, replay)" >&2
    exit 2
  fi
  corpus="build/fuzz/corpus/$h"
  artifacts="build/fuzz/artifacts/$h"
  mkdir -p "$corpus" "$artifacts"
  echo "== fuzz $h (${seconds}s, $jobs process(es))"
  # shellcheck disable=SC2046
  if ! ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
    "$binary" "$corpus" "fuzz/corpus/$h" $(seeds_for "$h") \
    -dict="fuzz/$h.dict" -max_total_time="$seconds" -max_len="$(max_len_for "$h")" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${parallel[@]}" \
    ${FUZZ_FLAGS:-} >"build/fuzz/$h.log" 2>&1; then
    failed+=("$h")
    echo "   $h FAILED: see build/fuzz/$h.log and $artifacts/" >&2
    tail -n 40 "build/fuzz/$h.log" >&2
  fi
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "build/fuzz/$h.log" | sed 's/^/   /' || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing: no faults in ${harnesses[*]}"
