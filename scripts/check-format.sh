#!/usr/bin/env bash
# Every tracked C++ source of this repository follows .clang-format (git lists the tracked
# files). Skipped, saying why, without clang-format, without git, or when the repository is not a
# git checkout of its own (a source archive, also one unpacked inside another git work tree).
# Run by scripts/test.sh.
set -euo pipefail
VASK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)"

if ! command -v clang-format >/dev/null 2>&1; then
  echo "Format check skipped: clang-format is not installed"
  exit 0
fi
if ! command -v git >/dev/null 2>&1; then
  echo "Format check skipped: git is not installed, so there is no list of tracked sources"
  exit 0
fi
top="$(git -C "$VASK_ROOT" rev-parse --show-toplevel 2>/dev/null || true)"
if [ -z "$top" ]; then
  echo "Format check skipped: $VASK_ROOT is not a git checkout, so there is no list of tracked sources"
  exit 0
fi
top="$(cd "$top" && pwd -P)"
if [ "$top" != "$VASK_ROOT" ]; then
  echo "Format check skipped: $VASK_ROOT is not a git checkout of its own but lies inside the git" \
    "work tree $top, whose list of tracked sources is not this repository's"
  exit 0
fi
cd "$VASK_ROOT"
count="$(git ls-files '*.cpp' '*.h' | wc -l)"
if [ "$count" -eq 0 ]; then
  echo "Format check skipped: git tracks no C++ source in $VASK_ROOT"
  exit 0
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "Format check: all $count tracked sources follow .clang-format"
