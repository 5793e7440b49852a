#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export EGL_PLATFORM="${EGL_PLATFORM:-surfaceless}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
