#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of a run that makes a profile, plays a shot,
# saves its replay and goes to the background (writing the profile, the settings and the saved
# game), KILLS times (200 by default) over JOBS runs at a time (2 by default). After each kill
# every player file must load whole (tools/checkplayerfiles) and the replay browser must list no
# stray row; a start over a folder that a kill left temporaries in must remove them. Build first
# (scripts/setup.sh); honours BUILD_DIR. Usage: scripts/kill-during-save.sh [KILLS [JOBS]]
# Fails unless every one of the KILLS kills landed on a running game and was checked, and fails
# when a run ends by anything but the kill or its own clean exit (a crash, an error status).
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

# Milliseconds as seconds with three decimals.
seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

# The game itself; with KILL_MS, SIGKILLed that long after its start unless it ended first (the
# status is then 137).
run_game() { # frames script [KILL_MS]
  local limit=()
  [ -n "${3:-}" ] && limit=(timeout -s KILL "$(seconds "$3")")
  exec "${limit[@]}" "$GAME" --headless --fixed-clock --display 480x320 --local-time 2025-03-04T10:00 \
    --frames "$1" --script "$2" >"$PLAYER.log" 2>&1
}

# How a status that is neither the kill's nor a clean exit reads.
ended_how() { # status
  if [ "$1" -gt 128 ]; then echo "by signal $(($1 - 128))"; else echo "with status $1"; fi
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
# that ends by itself (status 0) before its kill lands is no kill: it is tried again, up to
# MAX_TRIES times; a run that ends any other way (a crash, an error) is a failure.
# The kills are timed from the lane's own, current idea of a run's length, since the machine's load
# changes while the lanes run: a run that ends by itself gives its length, and a kill that lands in
# the length's last tenth stretches it by a tenth. A run far shorter than the whole one (under a
# quarter of it) cannot have played the script, so the length never drops below that.
MAX_TRIES=5
lane() {
  local kill from_ms delay_ms status tries start_ns took_ms run_ms=$RUN_MS
  local shortest_ms=$((RUN_MS / 4))
  for ((kill = $2; kill <= KILLS; kill += $3)); do
    for ((tries = 1; ; ++tries)); do
      fresh_player "$1"
      # Every other kill falls in the run's last 40 %, where the replay and the background saves are.
      from_ms=$(( kill % 2 == 0 ? run_ms * 6 / 10 : 0 ))
      delay_ms=$(( from_ms + (RANDOM * 32768 + RANDOM) % (run_ms - from_ms + 1) ))
      ((delay_ms > 0)) || delay_ms=1
      start_ns=$(date +%s%N)
      status=0
      # (Without the shell's own word of the killed run.)
      { (run_game "$LAST_FRAME" "$SCRIPT" "$delay_ms") || status=$?; } 2>/dev/null
      took_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
      # 137: the game died of the SIGKILL.
      if [ "$status" -eq 137 ]; then
        ((delay_ms * 10 > run_ms * 9)) && run_ms=$((run_ms * 11 / 10))
        break
      fi
      if [ "$status" -ne 0 ]; then
        echo "kill $kill FAILED: the game ended $(ended_how "$status") after ${took_ms} ms, before its kill at ${delay_ms} ms"
        [ -s "$PLAYER.log" ] && tail -n 5 "$PLAYER.log" | sed 's/^/  /'
        continue 2
      fi
      run_ms=$((took_ms > shortest_ms ? took_ms : shortest_ms))
      echo "kill $kill missed after ${delay_ms} ms: the run had ended by itself in ${took_ms} ms"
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
    status=0
    (run_game 3 "$WORK/start.txt") || status=$?
    if [ "$status" -ne 0 ]; then
      echo "kill $kill FAILED: the start after it ended $(ended_how "$status")"
    elif [ -n "$(temporaries)" ] || ! "$CHECK" "$DOCS" "$SETTINGS"; then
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
