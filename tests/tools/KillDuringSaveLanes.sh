#!/usr/bin/env bash
# scripts/kill-during-save.sh over a stand-in game and file checker: it passes when every kill
# lands, also when the runs get faster after the first, and fails, naming the kills that did not
# happen, when a lane dies early or the runs end before their kills, and naming the run, when a
# run crashes or ends with an error instead of being killed. Usage: KillDuringSaveLanes.sh ROOT SCRATCH
set -uo pipefail

ROOT="$1"
SCRATCH="$2"
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH/game" "$SCRATCH/tools/checkplayerfiles"

# The game: writes every kind of player file, then plays on for RUN_SECONDS (a start of a few
# frames ends at once).
cat >"$SCRATCH/game/skelvander" <<'GAME'
#!/usr/bin/env bash
frames=0
while [ $# -gt 0 ]; do
  [ "$1" = --frames ] && frames="$2"
  shift
done
# Counted first thing, so that a kill rarely lands before it.
if [ "$frames" -gt 3 ]; then
  run=$(( $(cat "$KILL_TEST_SCRATCH/played" 2>/dev/null || echo 0) + 1 ))
  echo "$run" >"$KILL_TEST_SCRATCH/played"
fi
docs="$XDG_DATA_HOME/skelvander/userdata"
mkdir -p "$docs/replays" "$XDG_CONFIG_HOME/skelvander"
for file in "$docs/users.dat" "$docs/user1.dat" "$docs/arcade1.sav" "$docs/replays/Replay1.qrl" \
  "$XDG_CONFIG_HOME/skelvander/preferences.json"; do
  echo data >"$file"
done
# The first run, which the script times, plays FIRST_PLAY_SECONDS; every later run plays three
# times as long, so a kill inside the timed length always finds it running however slow the
# machine is. With ONLY_FIRST_PLAYS set, every later run ends at once instead: a kill in the timed
# run's last 40 % (every even kill) can then never land. With LATER_PLAY_SECONDS, every later run
# plays that long. Every run from the one numbered CRASH_FROM on (the first is 1) ends at once by
# SIGSEGV, or with status 3 when CRASH_WITH is "error".
if [ "$frames" -gt 3 ]; then
  if [ -n "${CRASH_FROM:-}" ] && [ "$run" -ge "$CRASH_FROM" ]; then
    [ "${CRASH_WITH:-}" = error ] && exit 3
    kill -SEGV $$
  fi
  if [ "$run" -eq 1 ]; then
    sleep "${FIRST_PLAY_SECONDS:-0.4}"
  elif [ -n "${LATER_PLAY_SECONDS:-}" ]; then
    sleep "$LATER_PLAY_SECONDS"
  elif [ -z "${ONLY_FIRST_PLAYS:-}" ]; then
    sleep "$(awk "BEGIN { print 3 * ${FIRST_PLAY_SECONDS:-0.4} }")"
  fi
fi
exit 0
GAME

# The checker: every file loads; with DIE_AT=N its Nth call kills the lane that called it.
cat >"$SCRATCH/tools/checkplayerfiles/checkplayerfiles" <<'CHECK'
#!/usr/bin/env bash
count_file="$KILL_TEST_SCRATCH/check-calls"
n=$(( $(cat "$count_file" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$count_file"
if [ -n "${DIE_AT:-}" ] && [ "$n" -eq "$DIE_AT" ]; then
  kill -KILL "$PPID"
fi
exit 0
CHECK
chmod +x "$SCRATCH/game/skelvander" "$SCRATCH/tools/checkplayerfiles/checkplayerfiles"
export KILL_TEST_SCRATCH="$SCRATCH"

failed=0
# name, pass or fail, the lines the output must hold (one a line), environment...: 4 kills, 1 lane.
run_case() {
  local name="$1" want="$2" texts="$3"
  shift 3
  rm -f "$SCRATCH/check-calls" "$SCRATCH/played"
  local out status=0 ok=1 text
  out=$(env "$@" BUILD_DIR="$SCRATCH" bash "$ROOT/scripts/kill-during-save.sh" 4 1 2>&1) || status=$?
  if [ "$want" = pass ]; then [ "$status" -eq 0 ] || ok=0; else [ "$status" -ne 0 ] || ok=0; fi
  while IFS= read -r text; do
    grep -qF -- "$text" <<<"$out" || ok=0
  done <<<"$texts"
  if [ "$ok" -eq 1 ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name (status $status; wanted to $want with:"$'\n'"$texts"$'\n'"):"
    echo "$out"
    failed=1
  fi
}

run_case "every kill lands" pass "4 of 4 kills, 0 left temporaries, 0 failures"
# Calls: the whole run's check, then one a kill; the third kills the lane after its first kill.
run_case "a lane that dies" fail "lane 1 ended early
kill-during-save: 1 of 4 kills" DIE_AT=3
# An odd kill may still land on a run's first moments; the even ones cannot: the script never
# takes a run for shorter than a quarter of the whole run, however fast the later runs end.
run_case "runs that end before their kills" fail "kill 2 never landed in 5 runs
kill 4 never landed in 5 runs
kills did not happen or were not checked" ONLY_FIRST_PLAYS=1 FIRST_PLAY_SECONDS=6
# Runs a third as long as the first: the kills follow the length the runs have now.
run_case "runs that get faster" pass "4 of 4 kills, 0 left temporaries, 0 failures" FIRST_PLAY_SECONDS=1.5 \
  LATER_PLAY_SECONDS=0.5
# The kills' runs crash or end with an error (those a kill lands on first aside): each is a failure
# of its kill, never a missed kill tried again.
run_case "runs that crash" fail "FAILED: the game ended by signal 11
4 of 4 kills" CRASH_FROM=2
run_case "runs that end with an error" fail "FAILED: the game ended with status 3
4 of 4 kills" CRASH_FROM=2 CRASH_WITH=error
exit "$failed"
