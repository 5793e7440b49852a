#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of a run that makes a profile, plays a shot,
# saves its replay and goes to the background (writing the profile, the settings and the saved
# game), KILLS times (200 by default) over JOBS runs at a time (2 by default). After each kill
# every player file must load whole (tools/checkplayerfiles) and the replay browser must list no
# stray row; a start over a folder that a kill left temporaries in must remove them. Build first
# (scripts/setup.sh); honours BUILD_DIR. Usage: scripts/kill-during-save.sh [KILLS [JOBS]]
# Fails unless every one of the KILLS kills landed on a running game and was checked.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
GAME="$BUILD_DIR/game/skelvander"
CHECK="$BUILD_DIR/tools/checkplayerfiles/checkplayerfiles"
KILLS="${1:-200}"
JOBS="${2:-2}"
for tool in "$GAME" "$CHECK"; do
  [ -x "$tool" ] || { echo "kill-during-save: $tool is missing; build first" >&2; exit 2; }
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
SCRIPT="$WORK/run.txt"
{ cat "$ROOT/tests/playthrough/saved-replay.txt"; echo "1200 key p"; } >"$SCRIPT"
echo "1 wait-loaded" >"$WORK/start.txt"
LAST_FRAME=1260
export SDL_AUDIODRIVER=dummy EGL_PLATFORM=surfaceless LP_NUM_THREADS=1

# The player folder of a lane, empty, with the game's folders pointed into it.
fresh_player() { # lane
  PLAYER="$WORK/player$1"
  rm -rf "$PLAYER"
  DOCS="$PLAYER/data/skelvander"
  SETTINGS="$PLAYER/config/skelvander"
  mkdir -p "$PLAYER/config" "$DOCS" "$PLAYER/cache" "$PLAYER/home"
  export XDG_CONFIG_HOME="$PLAYER/config" XDG_DATA_HOME="$PLAYER/data" XDG_CACHE_HOME="$PLAYER/cache"
  export HOME="$PLAYER/home"
}

# The game itself (exec), so that its process id is the one a background run gives.
run_game() { # frames script
  exec "$GAME" --headless --fixed-clock --display 480x320 --local-time 2025-03-04T10:00 \
    --frames "$1" --script "$2" >"$PLAYER.log" 2>&1
}

temporaries() {
  find "$DOCS" "$SETTINGS" -type f -regextype posix-extended -regex '.*/[^/]+\.saving-[A-Za-z0-9]{6}' 2>/dev/null
}

# One whole run: how long it takes, and that it writes every kind of file.
fresh_player 0
start=$(date +%s%N)
(run_game "$LAST_FRAME" "$SCRIPT") || { echo "kill-during-save: the whole run failed:" >&2; cat "$PLAYER.log" >&2; exit 1; }
RUN_MS=$(( ($(date +%s%N) - start) / 1000000 ))
for file in "$DOCS/userdata/users.dat" "$DOCS/userdata/user1.dat" "$SETTINGS/preferences.json"; do
  [ -f "$file" ] || { echo "kill-during-save: the whole run wrote no $file" >&2; exit 1; }
done
ls "$DOCS"/userdata/*.sav >/dev/null 2>&1 || { echo "kill-during-save: the whole run saved no game" >&2; exit 1; }
ls "$DOCS"/userdata/replays/*.qrl >/dev/null 2>&1 || { echo "kill-during-save: the whole run saved no replay" >&2; exit 1; }
"$CHECK" "$DOCS" "$SETTINGS" || exit 1
echo "kill-during-save: a whole run takes ${RUN_MS} ms"

# One lane's kills: lane, first kill, step. Prints a line per kill: "kill N ok|left|FAILED". A run
# that ends before its kill lands is no kill: it is tried again, up to MAX_TRIES times.
MAX_TRIES=5
lane() {
  local kill pid from_ms delay_ms status tries
  for ((kill = $2; kill <= KILLS; kill += $3)); do
    for ((tries = 1; ; ++tries)); do
      fresh_player "$1"
      # Every other kill falls in the run's last 40 %, where the replay and the background saves are.
      from_ms=$(( kill % 2 == 0 ? RUN_MS * 6 / 10 : 0 ))
      delay_ms=$(( from_ms + (RANDOM * 32768 + RANDOM) % (RUN_MS - from_ms + 1) ))
      (run_game "$LAST_FRAME" "$SCRIPT") &
      pid=$!
      sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
      kill -KILL "$pid" 2>/dev/null || true
      status=0
      wait "$pid" 2>/dev/null || status=$?
      # 137: the game died of the SIGKILL; anything else, it had ended by itself.
      [ "$status" -eq 137 ] && break
      echo "kill $kill missed after ${delay_ms} ms: the run had ended (status $status)"
      if ((tries == MAX_TRIES)); then
        echo "kill $kill never landed in $MAX_TRIES runs"
        continue 2
      fi
    done
    if ! "$CHECK" "$DOCS" "$SETTINGS"; then
      echo "kill $kill FAILED: after ${delay_ms} ms the files do not load"
      continue
    fi
    if [ -z "$(temporaries)" ]; then
      echo "kill $kill ok after ${delay_ms} ms"
      continue
    fi
    # A start over what the kill left removes the temporaries of its saves.
    (run_game 3 "$WORK/start.txt") || true
    if [ -n "$(temporaries)" ] || ! "$CHECK" "$DOCS" "$SETTINGS"; then
      echo "kill $kill FAILED: a start after it kept temporaries or broke a file"
    else
      echo "kill $kill left temporaries after ${delay_ms} ms, removed at the next start"
    fi
  done
}

lanes=()
for ((j = 1; j <= JOBS; ++j)); do
  lane "$j" "$j" "$JOBS" >"$WORK/lane$j.txt" &
  lanes+=("$!")
done
dead_lanes=0
for ((j = 1; j <= JOBS; ++j)); do
  status=0
  wait "${lanes[j - 1]}" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "kill-during-save: lane $j ended early (status $status)" >&2
    dead_lanes=$((dead_lanes + 1))
  fi
done
cat "$WORK"/lane*.txt
# Only kills that landed and were checked count.
kills=$(cat "$WORK"/lane*.txt | grep -cE '^kill [0-9]+ (ok|left|FAILED)' || true)
failures=$(cat "$WORK"/lane*.txt | grep -c FAILED || true)
leftovers=$(cat "$WORK"/lane*.txt | grep -c "left temporaries" || true)
echo "kill-during-save: $kills of $KILLS kills, $leftovers left temporaries, $failures failures"
if [ "$kills" -lt "$KILLS" ] || [ "$dead_lanes" -ne 0 ]; then
  echo "kill-during-save: $((KILLS - kills)) kills did not happen or were not checked" >&2
  exit 1
fi
[ "$failures" -eq 0 ]
