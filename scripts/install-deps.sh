#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# the machine lacks. Safe to run again: it does nothing when all is there.
# With --bench it also installs what the benchmark program needs.
set -euo pipefail

packages=(
  cmake
  g++
  clang
  libclang-rt-dev
  lld
  make
  ninja-build
  pkg-config
  zlib1g-dev
  libminizip-dev
  libgtest-dev
  libsdl2-dev
  libgl1
  libgl-dev
  libgl1-mesa-dri
  xvfb
  xauth
  x11-utils
  xdotool
  openbox
  libxcb1-dev
  libavformat-dev
  libavcodec-dev
  libavutil-dev
  libswresample-dev
  libswscale-dev
  libfluidsynth-dev
  libglib2.0-dev
  timgm6mb-soundfont
)
if [ "${1:-}" = "--bench" ]; then
  packages+=(libbenchmark-dev libpugixml-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
