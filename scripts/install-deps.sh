#!/usr/bin/env bash
# Installs the Debian 12 packages the game and its tests build with. Runs as root, or
# through sudo for a normal user.
set -euo pipefail
packages=(
  cmake ninja-build g++ lld pkg-config git ca-certificates
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  xvfb xauth
  clang libclang-rt-14-dev
)
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${packages[@]}"
