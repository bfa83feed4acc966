#!/usr/bin/env bash
# Installs what is missing, builds with the address and undefined-behaviour sanitizers and
# warnings as errors, checks the layout, runs every test (window tests under Xvfb), the short
# durability run, then each fuzzing harness for a short fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
install_packages

echo "== layout"
mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'fuzz/*.cpp' 2>/dev/null || true)
if [ ${#sources[@]} -gt 0 ]; then
  clang-format --dry-run --Werror "${sources[@]}"
fi

echo "== build (asan)"
build asan

echo "== tests"
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1
xvfb-run -a -s "-screen 0 1280x800x24" \
  ctest --preset asan -j "$(nproc)" --timeout 600

echo "== durability (short form; scripts/durability.sh --long for the long one)"
scripts/durability.sh --short

# Fifteen seconds each keeps the whole fuzzing step near three minutes on a two-core machine;
# longer runs are scripts/fuzz.sh's own.
echo "== fuzzing (15 s per harness)"
scripts/fuzz.sh 15
