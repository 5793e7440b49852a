#!/usr/bin/env bash
# The real game in a window (under xvfb-run), started as a player starts it: MORE GAMES and a touch
# on a banner open its link through the desktop's handler, here a stand-in xdg-open first on PATH
# that writes the environment it got. That is the user's environment: without the window class
# the game sets for itself, with the user's own app id where the user set one, and without the
# game's open files (its documents folder's lock among them).
# Usage: UrlHandlerEnvironment.sh SCREENTEST GAME MKPROFILE XVFB_RUN SCRIPT PROBES SCRATCH
set -euo pipefail
SCREENTEST="$1" GAME="$2" MKPROFILE="$3" XVFB_RUN="$4" SCRIPT="$5" PROBES="$6" SCRATCH="$7"
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH/bin"
cat >"$SCRATCH/bin/xdg-open" <<'STUB'
#!/bin/sh
# The open files too: none of the game's may be among them.
{ env; echo "--- open files"; ls -l /proc/$$/fd/; } >"$HOME/handler-env.tmp"
mv "$HOME/handler-env.tmp" "$HOME/handler-env"
STUB
chmod +x "$SCRATCH/bin/xdg-open"

fail() { echo "UrlHandlerEnvironment: $*"; exit 1; }
status=0
env -u SDL_VIDEO_X11_WMCLASS SDL_VIDEO_WAYLAND_WMCLASS=user.app.id PATH="$SCRATCH/bin:$PATH" \
  "$SCREENTEST" --game "$GAME" --mkprofile "$MKPROFILE" --profile Ann:stage-1 --display 480x320 \
  --script "$SCRIPT" --probes "$PROBES" --local-time 2025-03-04T10:00 --xvfb "$XVFB_RUN" \
  --out "$SCRATCH/run" >"$SCRATCH/screentest.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$SCRATCH/screentest.log"; fail "the run failed ($status)"; }
seen="$SCRATCH/run/player/home/handler-env"
for _ in $(seq 100); do [ -e "$seen" ] && break; sleep 0.1; done
[ -e "$seen" ] || fail "the handler never ran (see $SCRATCH/run/game.log)"
grep -qx "SDL_VIDEO_WAYLAND_WMCLASS=user.app.id" "$seen" || fail "the user's app id did not reach the handler"
! grep -q "^SDL_VIDEO_X11_WMCLASS=" "$seen" || fail "the handler got the game's own $(grep '^SDL_VIDEO_X11_WMCLASS=' "$seen")"
grep -qx "PATH=$SCRATCH/bin:.*" "$seen" || fail "the handler did not get the user's PATH"
# Besides its standard input and outputs the handler holds only what its own shell opened (its
# script, a saved descriptor): none of the game's files, pipes or connections.
inherited="$(sed -n '/^--- open files$/,$p' "$seen" | grep -E -e "-> (socket:|pipe:|.*/bundle/|.*/player/|.*skelvander\.lock)" |
  grep -v -E " [012] -> " || true)"
[ -z "$inherited" ] || fail "the handler inherited the game's open files: $inherited"
echo "UrlHandlerEnvironment: the handler got the user's environment, nothing the game set itself"
