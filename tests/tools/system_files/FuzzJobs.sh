#!/usr/bin/env bash
# scripts/fuzz.sh builds its target VASK_JOBS jobs at a time (one a processor when unset) and
# refuses a count that is no whole number before building. Stand-ins first on PATH: cmake records
# its arguments, nproc says 7; the fuzz tree is configured already and its target records its run.
# Usage: FuzzJobs.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
SOURCE="$1"
SCRATCH="$2"
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH/bin" "$SCRATCH/tree/fuzz"
printf '#!/bin/sh\necho "cmake $*" >> "%s/called"\n' "$SCRATCH" >"$SCRATCH/bin/cmake"
printf '#!/bin/sh\necho 7\n' >"$SCRATCH/bin/nproc"
printf '#!/bin/sh\necho "fuzzed" >> "%s/called"\n' "$SCRATCH" >"$SCRATCH/tree/fuzz/fuzz_resmap"
chmod +x "$SCRATCH/bin/"* "$SCRATCH/tree/fuzz/fuzz_resmap"
touch "$SCRATCH/tree/CMakeCache.txt"

fail() { echo "FuzzJobs: $*"; cat "$SCRATCH/err" "$SCRATCH/called" 2>/dev/null; exit 1; }
# VASK_JOBS (unset when "-"), the exit status, the build's -j (none: no build).
while read -r jobs want built; do
  rm -f "$SCRATCH/called"
  status=0
  if [ "$jobs" = - ]; then
    env -u VASK_JOBS PATH="$SCRATCH/bin:$PATH" FUZZ_DIR="$SCRATCH/tree" \
      bash "$SOURCE/scripts/fuzz.sh" fuzz_resmap 1 >"$SCRATCH/out" 2>"$SCRATCH/err" || status=$?
  else
    PATH="$SCRATCH/bin:$PATH" FUZZ_DIR="$SCRATCH/tree" VASK_JOBS="$jobs" \
      bash "$SOURCE/scripts/fuzz.sh" fuzz_resmap 1 >"$SCRATCH/out" 2>"$SCRATCH/err" || status=$?
  fi
  [ "$status" -eq "$want" ] || fail "VASK_JOBS=$jobs: fuzz.sh ended with $status, not $want"
  if [ "$built" = none ]; then
    [ ! -e "$SCRATCH/called" ] || fail "VASK_JOBS=$jobs: it ran $(cat "$SCRATCH/called")"
    grep -q "VASK_JOBS must be a whole number of jobs" "$SCRATCH/err" || fail "VASK_JOBS=$jobs: not told"
  else
    grep -qx "cmake --build $SCRATCH/tree --target fuzz_resmap -j $built" "$SCRATCH/called" ||
      fail "VASK_JOBS=$jobs: not built with -j $built"
    grep -qx fuzzed "$SCRATCH/called" || fail "VASK_JOBS=$jobs: the target did not run"
  fi
done <<'CASES'
3 0 3
- 0 7
0 2 none
two 2 none
CASES
echo "FuzzJobs: fuzz.sh built with VASK_JOBS jobs and refused a count that is none"
