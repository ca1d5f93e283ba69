#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite, then the fuzz targets
# (scripts/fuzz.sh). --sanitize runs the suite in an ASan + UBSan build instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh "$@"
dir=build
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  # Leaks inside the system's D-Bus library, reached through SDL, are not ours.
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The window tests need a display: without one, lend them a virtual screen.
run=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  run=(xvfb-run -a -s '-screen 0 1280x720x24')
fi
"${run[@]}" ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
# The fuzz targets, a short bounded run each, in their own build (build-fuzz/).
if [ "$dir" = build ]; then
  scripts/fuzz.sh
fi
