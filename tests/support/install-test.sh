#!/usr/bin/env bash
# Installs the built game into a staging folder (DESTDIR) under the prefix /usr and runs the
# installed program headless through the driver to the main menu. A scene that only the
# installed assets hold shows that the program reads them, not the source tree's.
#   install-test.sh BUILD_DIR [CMAKE]
set -euo pipefail
build="$1"
cmake="${2:-cmake}"
app_id=io.copperwave.Racer
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr >"$stage/install.log" ||
  fail "cmake --install failed: $(tail -3 "$stage/install.log")"
root="$stage/usr"
entry="$root/share/applications/$app_id.desktop"
for f in bin/copperwave share/copperwave/assets/scenes/NewMenu.json \
  share/copperwave/assets/prefabs/PlayerCars.json share/copperwave/assets/tracks/Meadow.json \
  share/copperwave/assets/skins/Briefing.json share/applications/$app_id.desktop \
  share/icons/hicolor/scalable/apps/$app_id.svg; do
  [ -e "$root/$f" ] || fail "the install has no $f"
done
[ -x "$root/bin/copperwave" ] || fail "the installed program is not executable"

# The entry starts the installed program and names the installed icon.
grep -qx "Exec=copperwave" "$entry" || fail "$entry does not start copperwave"
grep -qx "Icon=$app_id" "$entry" || fail "$entry does not name the icon $app_id"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
else
  echo "desktop-file-validate is not installed: the entry's syntax was not checked"
fi

cp "$root/share/copperwave/assets/scenes/Logo.json" \
  "$root/share/copperwave/assets/scenes/InstalledOnly.json"
cat >"$stage/script.jsonl" <<'SCRIPT'
{"cmd":"until","scene":"Splash","timeout":6}
{"cmd":"advance","seconds":1.1}
{"cmd":"click","path":"Canvas/Continue"}
{"cmd":"until","scene":"NewMenu","timeout":5}
{"cmd":"scene"}
{"cmd":"load","scene":"InstalledOnly"}
{"cmd":"scene"}
SCRIPT
(cd "$stage" && env -u COPPERWAVE_ASSETS "$root/bin/copperwave" --drive --headless \
  --data "$stage/data" <"$stage/script.jsonl" >"$stage/answers.jsonl" 2>"$stage/stderr.txt") ||
  fail "the installed program ended with $?: $(tail -5 "$stage/stderr.txt")"
[ "$(wc -l <"$stage/answers.jsonl")" -eq 7 ] || fail "expected 7 answers: $(cat "$stage/answers.jsonl")"
if grep -q '"ok":false' "$stage/answers.jsonl"; then
  fail "a command failed: $(grep '"ok":false' "$stage/answers.jsonl")"
fi
sed -n 5p "$stage/answers.jsonl" | grep -q '"value":"NewMenu"' ||
  fail "the installed program did not reach the menu: $(sed -n 5p "$stage/answers.jsonl")"
sed -n 7p "$stage/answers.jsonl" | grep -q '"value":"InstalledOnly"' ||
  fail "the installed program did not read its installed assets: $(sed -n 7p "$stage/answers.jsonl")"
echo "installed under $stage/usr and ran to the menu"
