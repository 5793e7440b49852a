#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (setup.sh lists the knobs:
# BUILD_DIR, CMAKE_ARGS, VASK_JOBS, VASK_SKIP_INSTALL).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# Every tracked C++ source follows .clang-format (skipped, saying why, where that cannot be told).
bash "$VASK_ROOT/scripts/check-format.sh"

# clang-tidy's checks of .clang-tidy over the libraries' sources (skipped, saying why, without it).
VASK_JOBS="$VASK_JOBS" bash "$VASK_ROOT/scripts/check-tidy.sh" "$BUILD_DIR"

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export EGL_PLATFORM="${EGL_PLATFORM:-surfaceless}"
# The tools run by hand below get the system libraries' leak suppressions that CTest gives every
# test of a sanitizer tree (cmake/SanitizerTestEnv.cmake.in); options already set still win.
export LSAN_OPTIONS="suppressions=$VASK_ROOT/cmake/LsanSuppressions.txt:print_suppressions=0:intercept_tls_get_addr=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$VASK_JOBS"

# The gallery, written by the CTest "gallery" above (one run): one picture a screen at 960x640.
echo "Gallery of the game's screens: $BUILD_DIR/gallery"
# Every screen of the gallery at 960x640 on one sheet, at half size, in the gallery's order.
screens_sheet="$BUILD_DIR/contact_sheet_Screens.png"
"$BUILD_DIR/tools/contact_sheet/contact_sheet" --bundle "$BUILD_DIR/bundle" --res 960x640/ \
  --screens "$BUILD_DIR/gallery" "$screens_sheet" >/dev/null
# Contact sheets of two groups' art, drawn by the real renderer, for a person to look at.
for group in Game Dialog; do
  sheet="$BUILD_DIR/contact_sheet_${group}.png"
  "$BUILD_DIR/tools/contact_sheet/contact_sheet" --bundle "$BUILD_DIR/bundle" --res 960x640/ "$group" "$sheet" >/dev/null
  echo "Contact sheet of the $group group: $sheet"
done
"$BUILD_DIR/tools/master_sheet/master_sheet" --bundle "$BUILD_DIR/bundle" --res 960x640/ \
  "$BUILD_DIR/contact_sheet_Masters.png" >/dev/null
echo "Contact sheet of the masters' figures: $BUILD_DIR/contact_sheet_Masters.png"
# Twelve generated levels with the base file's furniture, drawn from the files, to judge by eye.
levels="$BUILD_DIR/bundle/levels"
"$BUILD_DIR/tools/leveldump/leveldump" --png "$BUILD_DIR/level_sheet.png" --base "$levels/_base.dat" \
  "$levels"/s01l1.dat "$levels"/s02l3.dat "$levels"/s03l5.dat "$levels"/s05l2.dat "$levels"/s07l4.dat \
  "$levels"/s09l1.dat "$levels"/s11l5.dat "$levels"/s13l2.dat "$levels"/s16l3.dat "$levels"/s19l4.dat \
  "$levels"/s23l5.dat "$levels"/harbour.dat >/dev/null
echo "Sheet of twelve levels: $BUILD_DIR/level_sheet.png"
echo "Contact sheet of every screen at 960x640: $screens_sheet"

# The fuzz targets' inputs ran above as the CTest <target>_replay tests (label "corpus"). Fuzzing
# itself runs outside this script, in the clang fuzz tree: bash scripts/fuzz.sh TARGET MINUTES.
