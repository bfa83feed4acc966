#!/usr/bin/env bash
# Fails when an include runs against the layers: a third-party backend header outside the
# engine's own .cpp files, a header of a folder that the including file's layer does not stand
# on, or any ".." in an include path. The layers and what each may include come from the one
# graph in cmake/Layers.cmake, which the build writes out as build/<preset>/layers.txt; the
# build runs this check, and the include roots of the targets refuse most of these anyway.
#
# Usage: scripts/check-includes.sh --table LAYERS.TXT [ROOT]
#        scripts/check-includes.sh --table LAYERS.TXT --docs            (print the docs' table)
#        scripts/check-includes.sh --table LAYERS.TXT --write-docs FILE (rewrite it in FILE)
#        scripts/check-includes.sh --table LAYERS.TXT --check-docs FILE (fail if FILE differs)
# ROOT: the project folder; default: this checkout.
set -euo pipefail

table="" mode=check docs=""
while [ $# -gt 0 ]; do
  case "$1" in
    --table) table="$2" && shift 2 ;;
    --docs) mode=docs && shift ;;
    --write-docs) mode=write-docs && docs="$2" && shift 2 ;;
    --check-docs) mode=check-docs && docs="$2" && shift 2 ;;
    *) break ;;
  esac
done
if [ -z "$table" ] || [ ! -r "$table" ]; then
  echo "check-includes: no layer table (give --table build/<preset>/layers.txt)" >&2
  exit 2
fi
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

begin='<!-- layers: written by the layer-docs target from cmake/Layers.cmake -->'
end='<!-- layers: end -->'

docs_table() {
  echo "$begin"
  echo "| layer | folder | stands on | may include | what it is |"
  echo "|---|---|---|---|---|"
  awk -F'\t' '$1 ~ /^src\// {
      on = ($4 == "" ? "nothing" : "`" $4 "`"); gsub(/ /, "`, `", on)
      inc = $3; gsub(/ /, "/`, `", inc)
      printf "| `%s` | `%s/` | %s | `%s/` | %s |\n", $2, $1, on, inc, $5 }' "$table"
  echo "$end"
}

case "$mode" in
  docs) docs_table && exit 0 ;;
  write-docs | check-docs)
    new=$(awk -v b="$begin" -v e="$end" -v t="$(docs_table)" '
      $0 == b { print t; skip = 1; found = 1; next }
      $0 == e { skip = 0; next }
      !skip { print }
      END { if (!found) exit 3 }' "$docs") || {
      echo "$docs: no layer table between the markers '$begin' and '$end'" >&2
      exit 1
    }
    if [ "$mode" = write-docs ]; then
      printf '%s\n' "$new" >"$docs"
      echo "wrote the layer table into $docs"
    elif [ "$new" != "$(cat "$docs")" ]; then
      echo "$docs: its layer table differs from the layer graph; run the layer-docs target" >&2
      exit 1
    fi
    exit 0
    ;;
esac

cd "$root"
files=$(if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files -co --exclude-standard 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' \
    'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp'
else
  find src tests bench fuzz \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null || true
fi)

# Every include line of every file (however it is spaced), then one pass that judges them all.
out=$(printf '%s\n' "$files" | while IFS= read -r f; do [ -f "$f" ] && printf '%s\n' "$f"; done |
  tr '\n' '\0' | xargs -0 -r grep -HnE '^[[:space:]]*#[[:space:]]*include' -- /dev/null |
  awk -F'\t' -v table="$table" '
    BEGIN {
      while ((getline row < table) > 0) {
        if (row ~ /^#/) continue
        n = split(row, c, "\t")
        if (c[1] == "backend-headers") { nb = split(c[2], backend, " "); continue }
        if (c[1] == "backend-sources") { ns = split(c[2], bsrc, " "); continue }
        if (c[1] == "private-headers") {
          np = split(c[2], plist, " ")
          for (i = 1; i <= np; i++) private[plist[i]] = 1
          continue
        }
        if (c[1] == "private-users") { nu = split(c[2], pusers, " "); continue }
        rooms[c[1]] = c[3]
        split(c[3], parts, " ")
        for (i in parts) { split(parts[i], top, "/"); project[top[1]] = 1 }
      }
      project["support"] = 1
    }
    function room_of(file,   r, best) {
      best = ""
      for (r in rooms) if (index(file, r "/") == 1 && length(r) > length(best)) best = r
      return best
    }
    function glob_match(file, pattern,   re) {
      re = pattern; gsub(/\./, "\\.", re); gsub(/\*/, ".*", re)
      return file ~ ("^" re "$")
    }
    function backend_allowed(file,   i) {
      for (i = 1; i <= ns; i++) if (glob_match(file, bsrc[i])) return 1
      return (substr(file, 5) in private) && index(file, "src/") == 1
    }
    function private_allowed(file,   i) {
      for (i = 1; i <= nu; i++) if (glob_match(file, pusers[i])) return 1
      return 0
    }
    {
      # grep -Hn: file:line:text
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      if (!match(text, /include[[:space:]]*[<"][^>"]*[>"]/)) {
        printf "%s:%s: an include this check cannot read: %s\n", file, line, text; bad = 1; next
      }
      inc = substr(text, RSTART, RLENGTH); sub(/^include[[:space:]]*/, "", inc)
      quoted = substr(inc, 1, 1) == "\""
      path = substr(inc, 2, length(inc) - 2)
      if (path ~ /(^|\/)\.\.(\/|$)/ || path ~ /^\//) {
        printf "%s:%s: an include path must not climb out with .. or start at /: %s\n", file, line, text
        bad = 1; next
      }
      for (i = 1; i <= nb; i++) if (index(path, backend[i]) == 1) {
        if (!backend_allowed(file)) {
          printf "%s:%s: third-party header outside the engine'"'"'s backends: %s\n", file, line, text
          bad = 1
        }
        next
      }
      if (path !~ /\//) next
      if ((path in private) && !private_allowed(file)) {
        printf "%s:%s: a header private to the engine: %s\n", file, line, text
        bad = 1; next
      }
      split(path, top, "/")
      if (!quoted && !(top[1] in project)) next
      r = room_of(file)
      if (r == "") next
      n = split(rooms[r], allowed, " ")
      ok = 0
      for (i = 1; i <= n; i++) if (index(path, allowed[i] "/") == 1) ok = 1
      if (!ok) {
        printf "%s:%s: include against the layers (%s may include %s): %s\n", file, line, r, rooms[r], text
        bad = 1
      }
    }
    END { exit bad }') && status=0 || status=$?

if [ "$status" -ne 0 ]; then
  printf '%s\n' "$out"
  echo "includes against the layers: see above"
  exit 1
fi
echo "includes follow the layers"
