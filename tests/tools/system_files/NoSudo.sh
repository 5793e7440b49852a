#!/usr/bin/env bash
# A user who is not root, on a machine without sudo, missing a package: scripts/play.sh names the
# package and how root installs it, and exits 1 before building; apt-get never runs. The PATH
# holds only the programs the set-up needs before installing, with stand-ins for id (a user's
# id), dpkg-query (fonts-dejavu-extra not installed) and apt-get (records a call); no sudo.
# Usage: NoSudo.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
SOURCE="$1"
SCRATCH="$2"
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH/bin"
for program in dirname nproc grep; do
  ln -s "$(command -v "$program")" "$SCRATCH/bin/$program"
done
cat >"$SCRATCH/bin/dpkg-query" <<'STUB'
#!/bin/sh
# dpkg-query -W -f='${Status}' PACKAGE
for last; do :; done
if [ "$last" = fonts-dejavu-extra ]; then echo "unknown ok not-installed"; else echo "install ok installed"; fi
STUB
printf '#!/bin/sh\necho 1000\n' >"$SCRATCH/bin/id"
printf '#!/bin/sh\necho "apt-get $*" >> "%s/called"\nexit 1\n' "$SCRATCH" >"$SCRATCH/bin/apt-get"
chmod +x "$SCRATCH/bin/"*

status=0
PATH="$SCRATCH/bin" BUILD_DIR="$SCRATCH/build" \
  "$BASH" "$SOURCE/scripts/play.sh" >"$SCRATCH/out" 2>"$SCRATCH/err" || status=$?
fail() { echo "NoSudo: $*"; cat "$SCRATCH/err"; exit 1; }
[ "$status" -eq 1 ] || fail "play.sh ended with $status, not 1"
grep -q "missing: fonts-dejavu-extra$" "$SCRATCH/err" || fail "the missing package is not named"
grep -q "as root: apt-get install fonts-dejavu-extra$" "$SCRATCH/err" || fail "how to install it is not said"
[ ! -e "$SCRATCH/called" ] || fail "it ran $(cat "$SCRATCH/called")"
[ ! -e "$SCRATCH/build" ] || fail "it configured a build"
cat "$SCRATCH/err"
echo "NoSudo: play.sh named the missing package and how to install it, and stopped"
