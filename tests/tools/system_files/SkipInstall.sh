#!/usr/bin/env bash
# VASK_SKIP_INSTALL=1 on a machine missing a package: scripts/play.sh names the package and exits 1
# before building, and neither sudo nor apt-get runs. dpkg-query, sudo and apt-get are stand-ins
# first on PATH: the stand-in dpkg-query reports fonts-dejavu-extra as not installed.
# Usage: SkipInstall.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
SOURCE="$1"
SCRATCH="$2"
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH/bin"
cat >"$SCRATCH/bin/dpkg-query" <<'STUB'
#!/bin/sh
# dpkg-query -W -f='${Status}' PACKAGE
for last; do :; done
if [ "$last" = fonts-dejavu-extra ]; then echo "unknown ok not-installed"; else echo "install ok installed"; fi
STUB
for program in sudo apt-get; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/called"\nexit 1\n' "$program" "$SCRATCH" >"$SCRATCH/bin/$program"
done
chmod +x "$SCRATCH/bin/"*

status=0
PATH="$SCRATCH/bin:$PATH" VASK_SKIP_INSTALL=1 BUILD_DIR="$SCRATCH/build" \
  bash "$SOURCE/scripts/play.sh" >"$SCRATCH/out" 2>"$SCRATCH/err" || status=$?
fail() { echo "SkipInstall: $*"; cat "$SCRATCH/err"; exit 1; }
[ "$status" -eq 1 ] || fail "play.sh ended with $status, not 1"
grep -q "missing: fonts-dejavu-extra$" "$SCRATCH/err" || fail "the missing package is not named"
[ ! -e "$SCRATCH/called" ] || fail "it ran $(cat "$SCRATCH/called")"
[ ! -e "$SCRATCH/build" ] || fail "it configured a build"
echo "SkipInstall: play.sh named the missing package and stopped without sudo or apt-get"
