#!/usr/bin/env bash
# clang-tidy's checks (.clang-tidy) over the libraries' sources, as the build's compile database
# compiles them, VASK_JOBS at a time (default: one a processor); the libraries' headers are
# checked through the sources that include them. Any finding fails. Skipped, saying why, without
# clang-tidy. Run by scripts/test.sh after the build: scripts/check-tidy.sh [BUILD_DIR]
# (default: $BUILD_DIR, else build).
set -euo pipefail
VASK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)"

if ! command -v clang-tidy >/dev/null 2>&1; then
  echo "clang-tidy check skipped: clang-tidy is not installed"
  exit 0
fi
BUILD_DIR="$(cd "${1:-${BUILD_DIR:-$VASK_ROOT/build}}" && pwd -P)"
VASK_JOBS="${VASK_JOBS:-$(nproc)}"
database="$BUILD_DIR/compile_commands.json"
if [ ! -f "$database" ]; then
  echo "clang-tidy check: no compile database at $database (configure the build first)" >&2
  exit 2
fi

libraries='(platform|framework|TarnLib|content|services|game)'
# The libraries' sources, and the unity batches that compile some of them together.
sources="$(grep -o '"file": *"[^"]*"' "$database" | sed 's/^"file": *"//; s/"$//' |
  grep -E "^($VASK_ROOT/$libraries/|$BUILD_DIR/$libraries/.*/Unity/)" | sort -u || true)"
count="$(printf '%s' "$sources" | grep -c . || true)"
if [ "$count" -eq 0 ]; then
  echo "clang-tidy check: the compile database $database lists no source of the libraries" >&2
  exit 2
fi
start=$SECONDS
# xargs fails (123) when any clang-tidy does; its count lines ("12 warnings generated.") go.
set +e
printf '%s\n' "$sources" | tr '\n' '\0' |
  xargs -0 -n 4 -P "$VASK_JOBS" clang-tidy -p "$BUILD_DIR" --quiet --header-filter="^$VASK_ROOT/$libraries/" 2>&1 |
  grep -v '^[0-9]* warnings\? generated\.$'
status=${PIPESTATUS[2]}
set -e
if [ "$status" != 0 ]; then
  echo "clang-tidy check: the findings above fail it (mend each, or mark it NOLINT(check) with the reason)" >&2
  exit 1
fi
echo "clang-tidy check: all $count sources of the libraries pass ($((SECONDS - start)) s)"
