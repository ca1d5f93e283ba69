#!/usr/bin/env bash
# The game as a player gets it: installed under a prefix (or packaged), run from elsewhere,
# with no way back to the source tree it was built from.
#   installed_copy.sh install BUILD_DIR   install into a scratch DESTDIR and play it
#   installed_copy.sh package BUILD_DIR   build the .deb and check what it holds
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export HOME=$root/home XDG_DATA_HOME= XDG_STATE_HOME=
unset CITYCRUISE_CONTENT_DIR
mkdir -p "$HOME"
cd "$root"

if [ "$mode" = install ]; then
  DESTDIR=$root/dest cmake --install "$build" --prefix /usr >/dev/null
  bin=$root/dest/usr/bin/citycruise
  data=$root/dest/usr/share/citycruise

  "$bin" --version | grep -qxF "game data: $data" || fail "data not found beside the binary: $("$bin" --version)"

  out=$("$bin" --headless 2>&1) || fail "the demo exited $?: $out"
  grep -q "Demo finished" <<<"$out" || fail "the demo did not finish: $out"

  cat >play.txt <<'SCRIPT'
load Gameplay
frames 5
expect scene Gameplay
expect active CharPlayer true
expect active EnterBtn true
expect field NavMesh NavMeshSurface.loaded = true
SCRIPT
  out=$("$bin" --headless --data-dir "$root/state" --script play.txt 2>&1) ||
    fail "the gameplay script failed: $out"

  # A damaged catalogue names its file.
  cp -r "$data" "$root/damaged"
  echo '{ "players": [' >"$root/damaged/players.json"
  set +e
  out=$(CITYCRUISE_CONTENT_DIR=$root/damaged "$bin" --headless 2>&1); rc=$?
  set -e
  [ $rc -eq 2 ] || fail "a damaged catalogue exited $rc: $out"
  grep -q "players.json" <<<"$out" || fail "the damaged catalogue is not named: $out"

  # No data beside the binary: a clear error naming where it looked, not the source tree.
  mv "$data" "$root/moved"
  set +e
  out=$("$bin" --headless 2>&1); rc=$?
  set -e
  [ $rc -eq 2 ] || fail "missing data exited $rc: $out"
  grep -qF "no readable game data folder; tried: $data (beside the program, missing)" <<<"$out" ||
    fail "missing data: $out"
  echo "installed copy: ok"

elif [ "$mode" = package ]; then
  cpack --config "$build/CPackConfig.cmake" -B "$root/pkg" >/dev/null 2>&1 || fail "cpack failed"
  deb=$(ls "$root"/pkg/citycruise_*.deb)
  listing=$(dpkg-deb -c "$deb")
  for f in ./usr/bin/citycruise ./usr/share/citycruise/players.json ./usr/share/citycruise/ads.json \
           ./usr/share/citycruise/gameplay.navmesh \
           ./usr/share/applications/io.citycruise.CityCruise.desktop \
           ./usr/share/metainfo/io.citycruise.CityCruise.metainfo.xml \
           ./usr/share/icons/hicolor/scalable/apps/io.citycruise.CityCruise.svg \
           ./usr/share/doc/citycruise/copyright; do
    grep -qF " $f" <<<"$listing" || fail "$f is not in the package"
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libsqlite3 libsdl2 libbullet; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
  done
  appstreamcli validate --no-net "$root/pkg/_CPack_Packages/Linux/DEB/"*/usr/share/metainfo/*.xml \
    >/dev/null || fail "the metainfo does not validate"
  desktop-file-validate "$root/pkg/_CPack_Packages/Linux/DEB/"*/usr/share/applications/*.desktop ||
    fail "the desktop entry does not validate"
  echo "package: ok ($(du -k "$deb" | cut -f1) KiB)"
else
  fail "unknown mode $mode"
fi
