#!/usr/bin/env bash
# Builds the Debian package of the game with CPack into a temporary folder and checks what it
# holds: the program, its assets, the desktop entry and the icon in the install's places, and
# the libraries the program loads among its dependencies.
#   deb-test.sh BUILD_DIR [CPACK]
set -euo pipefail
build="$1"
cpack="${2:-cpack}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v dpkg-deb >/dev/null || {
  echo "dpkg-deb is not installed: the package was not built"
  exit 0
}
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -5 "$out/cpack.log")"
deb="$(ls "$out"/*.deb)"
[ "$(dpkg-deb --field "$deb" Package)" = copperwave-racer ] || fail "the package's name"
depends="$(dpkg-deb --field "$deb" Depends)"
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libgles2 libegl1 libopenal1 libbullet3.24 \
  libsqlite3-0 libcurl4 fonts-dejavu-core; do
  case ", $depends," in *", $lib,"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done
contents="$(dpkg-deb --contents "$deb")"
for f in ./usr/bin/copperwave ./usr/share/copperwave/assets/scenes/NewMenu.json \
  ./usr/share/applications/io.copperwave.Racer.desktop \
  ./usr/share/icons/hicolor/scalable/apps/io.copperwave.Racer.svg; do
  grep -q " $f\$" <<<"$contents" || fail "the package has no $f"
done
echo "built $(basename "$deb")"
