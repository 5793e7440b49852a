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
# A throw-away player with one profile, so the loading screen's button leads to the menu.
PLAYER="$BUILD_DIR/play-headless"
rm -rf "$PLAYER"
mkdir -p "$PLAYER/config" "$PLAYER/data/skelvander"
"$BUILD_DIR/tools/mkprofile/mkprofile" "$PLAYER/data/skelvander" Player
XDG_CONFIG_HOME="$PLAYER/config" XDG_DATA_HOME="$PLAYER/data" XDG_CACHE_HOME="$PLAYER/cache" \
"$GAME" --headless --fixed-clock --frames 370 \
  --script "$VASK_ROOT/scripts/headless-demo.txt" \
  --screenshot "10:$SHOTS/frame-010.png" \
  --screenshot "60:$SHOTS/frame-060.png" \
  --screenshot "339:$SHOTS/frame-339.png" \
  --screenshot "360:$SHOTS/frame-360.png" \
  "$@"
echo "Screenshots are in $SHOTS/ (the maker's logo, loading, ready, the main menu)"
