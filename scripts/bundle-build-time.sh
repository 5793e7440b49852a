#!/usr/bin/env bash
# Builds the bundle from scratch in a throw-away folder, as a fresh checkout would, and prints
# what it cost: wall time, CPU seconds (user + system of the whole build, which is the figure to
# judge on a shared machine) and the files compiled, slowest first.
#
#   scripts/bundle-build-time.sh [-j JOBS] [-c CPUS] [-k] [-- CMAKE_ARGS...]
#     -j JOBS  parallel jobs of the build (default 2)
#     -c CPUS  pin the build to these CPUs with taskset, e.g. 0,1 (default: not pinned)
#     -k       keep the scratch folder (its path is printed)
#
# The compiler cache is off for the build (CCACHE_DISABLE=1) so every file really compiles. The
# goal is a cold bundle build under two minutes on two cores.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs=2
cpus=""
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    -c) cpus="$2"; shift 2 ;;
    -k) keep=1; shift ;;
    --) shift; break ;;
    *) echo "usage: $0 [-j JOBS] [-c CPUS] [-k] [-- CMAKE_ARGS...]" >&2; exit 2 ;;
  esac
done

scratch="$(mktemp -d "${TMPDIR:-/tmp}/bundle-build-time.XXXXXX")"
cleanup() {
  if [ "$keep" = 1 ]; then
    echo "Scratch build kept in $scratch"
  else
    rm -rf "$scratch"
  fi
}
trap cleanup EXIT

cmake -S "$ROOT" -B "$scratch" -G Ninja "$@" >"$scratch/configure.log"

pin=()
if [ -n "$cpus" ]; then
  pin=(taskset -c "$cpus")
fi
export CCACHE_DISABLE=1
# bash's `times` reports the CPU time of the shell's finished children (second line, "XmY.Zs"),
# so the build's own cost is the difference around it. It runs in this shell, not a subshell,
# whose children would be its own.
child_cpu() {
  tail -1 "$1" | awk '{ for (i = 1; i <= 2; i++) { split($i, t, "m"); sub("s", "", t[2]); printf "%s ", t[1] * 60 + t[2] } print "" }'
}
times >"$scratch/times.before"
start_ns=$(date +%s%N)
if ! "${pin[@]}" cmake --build "$scratch" -j "$jobs" --target bundle >"$scratch/build.log" 2>&1; then
  tail -20 "$scratch/build.log" >&2
  echo "The bundle build failed; its log: $scratch/build.log" >&2
  keep=1
  exit 1
fi
end_ns=$(date +%s%N)
times >"$scratch/times.after"
read -r user0 sys0 < <(child_cpu "$scratch/times.before")
read -r user1 sys1 < <(child_cpu "$scratch/times.after")

compiled=$(grep -c '\.o$' <(awk 'NR > 1 { print $4 }' "$scratch/.ninja_log"))
awk -v w="$start_ns" -v e="$end_ns" -v u0="$user0" -v s0="$sys0" -v u1="$user1" -v s1="$sys1" \
    -v n="$compiled" -v j="$jobs" -v c="${cpus:-any}" 'BEGIN {
  printf "Cold bundle build, -j%s, CPUs %s, no compiler cache\n", j, c
  printf "  wall %.1f s, CPU %.1f s (user %.1f + sys %.1f), %d files compiled\n",
         (e - w) / 1e9, (u1 - u0) + (s1 - s0), u1 - u0, s1 - s0, n
}'
echo "  slowest steps (wall seconds of each, from the ninja log; a step with many outputs once):"
awk 'NR > 1 && !seen[$1 " " $2 " " $3]++ { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' "$scratch/.ninja_log" |
  sort -rn | head -12
