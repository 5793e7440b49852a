#!/usr/bin/env bash
# Shared set-up of play.sh and test.sh: installs what is missing, configures and builds.
# Sourced, not run. Honours BUILD_DIR (default: build), extra CMake flags in CMAKE_ARGS and, set
# by the sourcing script, VASK_BUILD_TARGETS (an array; default: everything).
set -euo pipefail

VASK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$VASK_ROOT/build}"

VASK_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libpng-dev libjpeg-dev zlib1g-dev libexpat1-dev
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libicu-dev
  libsndfile1-dev libcairo2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core libbox2d-dev
  clang clang-format libclang-rt-14-dev xvfb xauth desktop-file-utils appstream
  python3 openssl
)

vask_install_packages() {
  local missing=()
  local p
  for p in "${VASK_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

VASK_GENERATOR=()
if command -v ninja >/dev/null 2>&1; then VASK_GENERATOR=(-G Ninja); fi

vask_build() {
  if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$VASK_ROOT" -B "$BUILD_DIR" "${VASK_GENERATOR[@]}" ${CMAKE_ARGS:-}
  else
    cmake "$BUILD_DIR" ${CMAKE_ARGS:-} >/dev/null
  fi
  local targets=()
  if [ -n "${VASK_BUILD_TARGETS+set}" ]; then targets=(--target "${VASK_BUILD_TARGETS[@]}"); fi
  cmake --build "$BUILD_DIR" -j "$(nproc)" "${targets[@]}"
}

vask_install_packages
vask_build
