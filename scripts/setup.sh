#!/usr/bin/env bash
# Shared set-up of play.sh and test.sh: installs what is missing, configures and builds.
# Sourced, not run. Honours:
#   BUILD_DIR           the build folder (default: build)
#   CMAKE_ARGS          extra CMake flags
#   VASK_JOBS           parallel build jobs (default: the number of processors)
#   VASK_SKIP_INSTALL=1 install nothing: only check the packages, name the missing ones and stop
# and, set by the sourcing script, VASK_BUILD_TARGETS (an array; default: everything) and
# VASK_PLAY_ONLY=1 (only the game's packages).
# Installing runs apt-get as root: directly when run by root, else through sudo; without sudo a
# user is told what to install as root.
set -euo pipefail

VASK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$VASK_ROOT/build}"
VASK_JOBS="${VASK_JOBS:-$(nproc)}"
if ! [[ "$VASK_JOBS" =~ ^[1-9][0-9]*$ ]]; then
  echo "setup: VASK_JOBS must be a whole number of jobs, at least 1 (got '$VASK_JOBS')" >&2
  exit 2
fi

# What building and playing the game needs (the fonts: the bundle's faces, found with fc-match).
VASK_GAME_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache lld
  libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libpng-dev libjpeg-dev zlib1g-dev libexpat1-dev
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libicu-dev
  libsndfile1-dev libcairo2-dev libfreetype-dev libfontconfig-dev libbox2d-dev
  fontconfig fonts-dejavu-core fonts-dejavu-extra
)
# What the tests, benchmarks, format and clang-tidy checks and window tests need besides.
VASK_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format clang-tidy libclang-rt-14-dev xvfb xauth desktop-file-utils appstream
  python3 openssl
)
VASK_PACKAGES=("${VASK_GAME_PACKAGES[@]}")
if [ "${VASK_PLAY_ONLY:-0}" != 1 ]; then
  VASK_PACKAGES+=("${VASK_TEST_PACKAGES[@]}")
fi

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
  if [ "${VASK_SKIP_INSTALL:-0}" = 1 ]; then
    echo "setup: these Debian packages are missing: ${missing[*]}" >&2
    echo "setup: VASK_SKIP_INSTALL=1 installs nothing; install them (apt-get install ${missing[*]}) and run again" >&2
    exit 1
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "setup: these Debian packages are missing: ${missing[*]}" >&2
      echo "setup: installing them needs root and sudo is not installed; install them as root: apt-get install ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  # Through env: sudo would drop the variable from the environment it passes on.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

vask_build() {
  # Looked for after the install, so a fresh machine's first build uses Ninja too.
  local VASK_GENERATOR=()
  if command -v ninja >/dev/null 2>&1; then VASK_GENERATOR=(-G Ninja); fi
  if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$VASK_ROOT" -B "$BUILD_DIR" "${VASK_GENERATOR[@]}" ${VASK_CMAKE_ARGS:-} ${CMAKE_ARGS:-}
  else
    cmake "$BUILD_DIR" ${VASK_CMAKE_ARGS:-} ${CMAKE_ARGS:-} >/dev/null
  fi
  local targets=()
  if [ -n "${VASK_BUILD_TARGETS+set}" ]; then targets=(--target "${VASK_BUILD_TARGETS[@]}"); fi
  cmake --build "$BUILD_DIR" -j "$VASK_JOBS" "${targets[@]}"
}

# Only the lists, for the check of system files (tests/tools/system_files).
if [ "${VASK_LIST_PACKAGES:-0}" = 1 ]; then
  return 0 2>/dev/null || exit 0
fi
vask_install_packages
vask_build
