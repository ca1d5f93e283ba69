#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
# --sanitize runs it in an ASan + UBSan build instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh "$@"
dir=build
[ "${1:-}" = "--sanitize" ] && dir=build-sanitize
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
