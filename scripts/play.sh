#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game: in a window when there is a display,
# otherwise headless, playing the first-run script (tests/playthrough/first-run.txt) and writing
# its screenshots to build-play/screenshots/.
# Extra arguments go to skelvander in a window (skelvander --help lists them).
# Only what playing needs: the game's packages, and the game, its bundle and the headless run's
# tools (target "play"), in a build folder of its own (build-play) with no test or benchmark.
set -euo pipefail
VASK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$VASK_ROOT/build-play}"
VASK_PLAY_ONLY=1
VASK_CMAKE_ARGS="-DVASK_BUILD_TESTS=OFF -DVASK_BUILD_BENCH=OFF"
VASK_BUILD_TARGETS=(play)
source "$VASK_ROOT/scripts/setup.sh"

GAME="$BUILD_DIR/game/skelvander"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$GAME" "$@"
fi

SHOTS="$BUILD_DIR/screenshots"
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless."
# A fresh player (settings, documents, caches and HOME under $SHOTS/player), checked by the
# play-through's probes: loading, the name "Ann", the menu, the first pack's story, the board and
# one aimed shot.
PT="$VASK_ROOT/tests/playthrough"
"$BUILD_DIR/tools/screentest/screentest" --game "$GAME" \
  --mkprofile "$BUILD_DIR/tools/mkprofile/mkprofile" --display 960x640 \
  --local-time 2025-03-04T10:00 --script "$PT/first-run.txt" --probes "$PT/first-run.probes" \
  --expect-log "Playing Level Music:  Bank A Track 0" --out "$SHOTS" | tail -n 1
echo "Screenshots (frame-<N>.png) and the game's output (game.log) are in $SHOTS/"
