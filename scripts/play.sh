#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

"$BUILD_DIR/game/skelvander" "$@"
