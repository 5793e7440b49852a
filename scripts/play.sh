#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game: in a window when there is a display,
# otherwise headless, writing a few screenshots to build/screenshots/.
# Extra arguments go to skelvander (skelvander --help lists them).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

GAME="$BUILD_DIR/game/skelvander"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$GAME" "$@"
fi

SHOTS="$BUILD_DIR/screenshots"
mkdir -p "$SHOTS"
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless."
"$GAME" --headless --fixed-clock --frames 90 \
  --script "$VASK_ROOT/scripts/headless-demo.txt" \
  --screenshot "0:$SHOTS/frame-000.png" \
  --screenshot "20:$SHOTS/frame-020.png" \
  --screenshot "40:$SHOTS/frame-040.png" \
  --screenshot "89:$SHOTS/frame-089.png" \
  "$@"
echo "Screenshots are in $SHOTS/"
