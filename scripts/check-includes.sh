#!/usr/bin/env bash
# Fails when an include runs against the layers: a third-party backend header (SDL, GL, OpenAL,
# Bullet, SQLite, curl, Recast/Detour) outside the engine's own .cpp files, or a header of a
# higher layer inside a lower one (game code in the engine or the packages, the program in the
# game, one package in another it does not stand on). The build's include roots already refuse
# most of these; this also catches what a relative include would sneak past them.
#
# Usage: scripts/check-includes.sh [ROOT]   (ROOT: the project folder; default: this checkout)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

backend='^#include *[<"](SDL|GLES|EGL|GL/|KHR/|AL/|al\.h|alc\.h|btBullet|Bullet|LinearMath|sqlite3|curl/|Recast|Detour|DebugUtils)'

# The path prefixes each folder may include with a quoted path.
allowed_for() {
  local sub
  case "$1" in
    src/platform/*) echo "platform/" ;;
    src/packages/vehicle/*) echo "platform/ packages/vehicle/" ;;
    src/packages/racepos/*) echo "platform/ packages/racepos/" ;;
    src/packages/track/*) echo "platform/ packages/racepos/ packages/track/" ;;
    src/packages/ads/*) echo "platform/ packages/ads/" ;;
    src/packages/touch/*) echo "platform/ packages/touch/" ;;
    src/packages/*) sub="${1#src/packages/}" && echo "platform/ packages/${sub%%/*}/" ;;
    src/state/*) echo "platform/ packages/ state/" ;;
    src/app/*) echo "platform/ packages/ state/ flow/ career/ race/ garage/ settings/ ads/ effects/ app/" ;;
    src/*/*) sub="${1#src/}" && echo "platform/ packages/ state/ ${sub%%/*}/" ;;
    tests/platform/* | tests/packages/*) echo "platform/ packages/ support/" ;;
    *) echo "" ;;
  esac
}

fail=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  while IFS=: read -r line text; do
    # The engine's own tests and the fuzz harnesses may use the libraries to act out the world
    # around the engine (another program's connection to the saved game, a failing disk); the
    # game's code and the game's tests never may.
    if [[ "$text" =~ $backend ]] && ! [[ "$file" == src/platform/*.cpp || "$file" == fuzz/* ||
      "$file" == tests/platform/* || "$file" == tests/support/* ]]; then
      echo "$file:$line: third-party header outside the engine's backends: $text"
      fail=1
    fi
    allowed=$(allowed_for "$file")
    [ -n "$allowed" ] || continue
    [[ "$text" =~ ^#include\ *\"([^\"]+)\" ]] || continue
    target="${BASH_REMATCH[1]}"
    [[ "$target" == */* ]] || continue
    ok=0
    for prefix in $allowed; do
      [[ "$target" == "$prefix"* ]] && ok=1
    done
    if [ "$ok" -eq 0 ]; then
      echo "$file:$line: include against the layers: $text"
      fail=1
    fi
  done < <(grep -n '^#include' "$file" || true)
done < <(if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files -co --exclude-standard 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp'
else
  find src tests bench fuzz -name '*.h' -o -name '*.cpp' 2>/dev/null
fi)

if [ "$fail" -ne 0 ]; then
  echo "includes against the layers: see above"
  exit 1
fi
echo "includes follow the layers"
