#!/usr/bin/env bash
# scripts/check-format.sh checks the files of its own repository, or says why it cannot. A copy
# of the repository's format files and of the script, holding one badly formatted source:
#   own      a git checkout of its own, the source tracked: the check fails naming the source;
#   inside   unpacked inside another git work tree that tracks none of it: skipped, saying why
#            (it said every source followed the format after checking none);
#   clean    a checkout of its own whose source follows the format: passes, counting it.
# Usage: FormatCheckScope.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
SOURCE="$1"
SCRATCH="$2"
fail() { echo "FormatCheckScope: $*"; exit 1; }
git_quiet() { git -c user.name=test -c user.email=test@example.invalid -c init.defaultBranch=main "$@" >/dev/null; }
# A copy of the repository's format settings and check in $1, with source text $2 in src/Bad.cpp.
make_tree() {
  mkdir -p "$1/scripts" "$1/src"
  cp "$SOURCE/.clang-format" "$1/"
  cp "$SOURCE/scripts/check-format.sh" "$1/scripts/"
  printf '%b' "$2" >"$1/src/Bad.cpp"
}
run_check() { status=0; bash "$1/scripts/check-format.sh" >"$SCRATCH/out" 2>&1 || status=$?; }
rm -rf "$SCRATCH"
bad='int  f( ){return 1;}\n'
good='int f()\n{\n    return 1;\n}\n'

make_tree "$SCRATCH/own" "$bad"
git_quiet init "$SCRATCH/own" && git_quiet -C "$SCRATCH/own" add -A
run_check "$SCRATCH/own"
[ "$status" -ne 0 ] || fail "own: a badly formatted tracked source passed: $(cat "$SCRATCH/out")"
grep -q "src/Bad.cpp" "$SCRATCH/out" || fail "own: the source is not named: $(cat "$SCRATCH/out")"

mkdir -p "$SCRATCH/outer"
git_quiet init "$SCRATCH/outer"
echo outer >"$SCRATCH/outer/README" && git_quiet -C "$SCRATCH/outer" add README
make_tree "$SCRATCH/outer/archive" "$bad"
run_check "$SCRATCH/outer/archive"
[ "$status" -eq 0 ] || fail "inside: the check failed ($status): $(cat "$SCRATCH/out")"
top="$(cd "$SCRATCH/outer" && pwd -P)"
grep -q "^Format check skipped: .*inside the git work tree $top," "$SCRATCH/out" ||
  fail "inside: not skipped with the reason: $(cat "$SCRATCH/out")"

make_tree "$SCRATCH/clean" "$good"
git_quiet init "$SCRATCH/clean" && git_quiet -C "$SCRATCH/clean" add -A
run_check "$SCRATCH/clean"
[ "$status" -eq 0 ] || fail "clean: the check failed ($status): $(cat "$SCRATCH/out")"
grep -qx "Format check: all 1 tracked sources follow .clang-format" "$SCRATCH/out" ||
  fail "clean: $(cat "$SCRATCH/out")"
echo "FormatCheckScope: its own checkout checked, a tree inside another skipped with the reason"
