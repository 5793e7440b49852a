#!/usr/bin/env bash
# Fuzzes one target for a number of minutes in the clang fuzz tree (build-fuzz, or
# FUZZ_DIR): bash scripts/fuzz.sh fuzz_resmap 30
# VASK_JOBS: parallel build jobs (default: the number of processors).
# The run starts from a copy of fuzz/corpus/<name>/ and adds what it finds to that copy; a crash
# is written to $FUZZ_DIR/fuzz/artifacts/. Copy a reproducer into fuzz/corpus/<name>/ (as
# crash-<what>) once its fault is fixed: the main tree's <target>_replay test then runs it.
set -euo pipefail

usage() {
  echo "usage: bash scripts/fuzz.sh TARGET MINUTES   (TARGET: one of the vask_fuzz targets of fuzz/CMakeLists.txt)" >&2
  exit 2
}
[ $# -eq 2 ] || usage
TARGET="$1"
MINUTES="$2"
if ! [[ "$MINUTES" =~ ^[0-9]+$ ]] || [ "$MINUTES" -eq 0 ]; then
  echo "fuzz.sh: MINUTES must be a whole number of minutes, at least 1 (got '$MINUTES')" >&2
  exit 2
fi

VASK_JOBS="${VASK_JOBS:-$(nproc)}"
if ! [[ "$VASK_JOBS" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: VASK_JOBS must be a whole number of jobs, at least 1 (got '$VASK_JOBS')" >&2
  exit 2
fi

VASK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if ! grep -q "^vask_fuzz(${TARGET} " "$VASK_ROOT/fuzz/CMakeLists.txt"; then
  echo "fuzz.sh: no fuzz target '$TARGET'; the targets are:" >&2
  sed -n 's/^vask_fuzz(\([a-z0-9_]*\) .*/  \1/p' "$VASK_ROOT/fuzz/CMakeLists.txt" >&2
  exit 2
fi

FUZZ_DIR="${FUZZ_DIR:-$VASK_ROOT/build-fuzz}"
GENERATOR=()
if command -v ninja >/dev/null 2>&1; then GENERATOR=(-G Ninja); fi
if [ ! -f "$FUZZ_DIR/CMakeCache.txt" ]; then
  # Line tables only: reports keep file and line, and the tree stays small on disk.
  CC=clang CXX=clang++ cmake -S "$VASK_ROOT" -B "$FUZZ_DIR" "${GENERATOR[@]}" \
    -DVASK_BUILD_FUZZ=ON -DVASK_BUILD_TESTS=OFF -DVASK_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-gline-tables-only -DCMAKE_CXX_FLAGS=-gline-tables-only
else
  cmake "$FUZZ_DIR" >/dev/null
fi
cmake --build "$FUZZ_DIR" --target "$TARGET" -j "$VASK_JOBS"

name="${TARGET#fuzz_}"
work="$FUZZ_DIR/fuzz/corpus/$name"
artifacts="$FUZZ_DIR/fuzz/artifacts"
mkdir -p "$work" "$artifacts"
# A quarter of AddressSanitizer's default quarantine of freed memory (256 MB): with the allocator's
# caches and the fuzzer's own data the default alone takes a run past its 512 MB limit while the
# live heap stays near 30 MB.
export ASAN_OPTIONS="abort_on_error=1:quarantine_size_mb=64:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$VASK_ROOT/cmake/LsanSuppressions.txt:print_suppressions=0:intercept_tls_get_addr=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
cd "$FUZZ_DIR/fuzz"
exec "$FUZZ_DIR/fuzz/$TARGET" -max_total_time=$((MINUTES * 60)) -rss_limit_mb=512 \
  -artifact_prefix="$artifacts/" "$work"
