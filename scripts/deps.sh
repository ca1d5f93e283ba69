#!/usr/bin/env bash
# Installs the Debian packages the game builds against, only when one is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libbullet-dev libbox2d-dev librecast-dev libsqlite3-dev sqlite3
  nlohmann-json3-dev libspdlog-dev libfmt-dev libgtest-dev libgmock-dev
  libbenchmark-dev libcli11-dev libhowardhinnant-date-dev libglm-dev
  libsdl2-dev libsdl2-mixer-dev libimgui-dev libstb-dev
  xvfb xauth libgl1-mesa-dri libgl-dev libegl-dev mesa-utils
  appstream desktop-file-utils  # validators for the package test
  clang libclang-rt-14-dev  # libFuzzer for scripts/fuzz.sh
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
