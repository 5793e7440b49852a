# vask_screen_test(NAME SCRIPT script PROBES probes [PROFILE name:point] [LOCAL_TIME time]
#                  [NETWORK online|offline] [DISPLAYS WxH...] [SETTINGS key:min:max...]
#                  [PRESETS key:value...] [EXPECT_LOG text...] [LABEL label] [AFTER test]
#                  [DAMAGE file...] [EXPECT_FILES file...] [EXPECT_EMPTY folder...] [XVFB]
#                  [EXPECT_WIDE_STRINGS file:text...] [NO_TEXT_CHECK_AT WxH...]
#                  [MAX_PEAK_DBFS decibels] [TEXT_FRAMES from-to])
# Adds one CTest per display size (480x320, 960x640 and 1024x768 unless DISPLAYS says otherwise),
# named NAME/WxH: the game runs headless with the script (touches in 480x320 pixels) over a
# documents folder holding the profile, and the probes are checked in its screenshots. Each run
# keeps its screenshots and output in the build tree under screentest/NAME/WxH. Each of SETTINGS
# is an integer setting the game must have stored by the end of the run, within min to max; each
# of PRESETS an integer setting stored before the run; each of EXPECT_LOG a text the game must
# print. NETWORK online makes the game see the network reachable; without it the game runs
# offline (the machine's own route never decides). LABEL replaces the CTest label "screen". AFTER restarts the game over a copy of the player folder that test NAME left at the
# same size (it runs first), with each of DAMAGE cut to its first half. Each of EXPECT_FILES must
# exist and each of EXPECT_EMPTY be empty after the run (paths in the player folder: config, data,
# cache, home). XVFB runs the game in a window under xvfb-run instead of headless; without
# xvfb-run on the machine no test is added. At 1136x640 touches and probes move right by the
# gutter that centres the layout. The game sees LOCAL_TIME as its local calendar time, by default
# a weekday morning, so no run depends on the hour it is made at. Each file of
# EXPECT_WIDE_STRINGS must hold its text as the game's serialiser writes a wide string. Every
# text drawn in a probed frame must lie within the box it is drawn in, uncovered, and hold no
# character its font lacks (screentest --check-text), except at the display sizes
# NO_TEXT_CHECK_AT names; no text may lie over another or over a bin's value, and no caption of
# tests/game/screens/captions.txt may stand without its value. TEXT_FRAMES measures the texts of
# every frame from..to as well (the game runs at least that long). With MAX_PEAK_DBFS the game's sound is
# recorded (SDL's disk audio driver) and no sample of it may pass that level.
function(vask_screen_test name)
  cmake_parse_arguments(ST "XVFB" "SCRIPT;PROBES;PROFILE;LOCAL_TIME;LABEL;NETWORK;AFTER;MAX_PEAK_DBFS;TEXT_FRAMES"
    "DISPLAYS;SETTINGS;EXPECT_LOG;PRESETS;DAMAGE;EXPECT_FILES;EXPECT_EMPTY;EXPECT_WIDE_STRINGS;NO_TEXT_CHECK_AT"
    ${ARGN})
  if(NOT ST_LABEL)
    set(ST_LABEL screen)
  endif()
  if(ST_XVFB)
    find_program(VASK_XVFB_RUN xvfb-run)
    if(NOT VASK_XVFB_RUN)
      return()
    endif()
  endif()
  if(NOT ST_DISPLAYS)
    set(ST_DISPLAYS 480x320 960x640 1024x768)
  endif()
  if(NOT ST_LOCAL_TIME)
    set(ST_LOCAL_TIME 2025-03-04T10:00)
  endif()
  foreach(display ${ST_DISPLAYS})
    set(args --game $<TARGET_FILE:skelvander> --mkprofile $<TARGET_FILE:mkprofile> --display ${display}
      --script ${ST_SCRIPT} --probes ${ST_PROBES} --out ${PROJECT_BINARY_DIR}/screentest/${name}/${display})
    if(ST_PROFILE)
      list(APPEND args --profile ${ST_PROFILE})
    endif()
    list(APPEND args --local-time ${ST_LOCAL_TIME})
    if(ST_NETWORK)
      list(APPEND args --network ${ST_NETWORK})
    endif()
    foreach(setting ${ST_SETTINGS})
      list(APPEND args --setting ${setting})
    endforeach()
    foreach(text IN LISTS ST_EXPECT_LOG)
      list(APPEND args --expect-log ${text})
    endforeach()
    foreach(preset ${ST_PRESETS})
      list(APPEND args --preset ${preset})
    endforeach()
    foreach(flag IN ITEMS DAMAGE EXPECT_FILES EXPECT_EMPTY EXPECT_WIDE_STRINGS)
      string(TOLOWER ${flag} option)
      string(REPLACE "_" "-" option ${option})
      string(REGEX REPLACE "s$" "" option ${option})
      foreach(path IN LISTS ST_${flag})
        list(APPEND args --${option} ${path})
      endforeach()
    endforeach()
    if(ST_XVFB)
      list(APPEND args --xvfb ${VASK_XVFB_RUN})
    endif()
    if(DEFINED ST_MAX_PEAK_DBFS)
      list(APPEND args --max-peak-dbfs ${ST_MAX_PEAK_DBFS})
    endif()
    if(NOT display IN_LIST ST_NO_TEXT_CHECK_AT)
      list(APPEND args --check-text --captions ${PROJECT_SOURCE_DIR}/tests/game/screens/captions.txt)
      if(ST_TEXT_FRAMES)
        list(APPEND args --text-frames ${ST_TEXT_FRAMES})
      endif()
    endif()
    if(ST_AFTER)
      list(APPEND args --start-from ${PROJECT_BINARY_DIR}/screentest/${ST_AFTER}/${display}/player)
      set_property(TEST ${ST_AFTER}/${display} APPEND PROPERTY FIXTURES_SETUP ${ST_AFTER}/${display})
    endif()
    add_test(NAME ${name}/${display} COMMAND screentest ${args})
    # A hang guard only: a loaded two-core machine takes minutes for the longest scripts.
    set_tests_properties(${name}/${display} PROPERTIES TIMEOUT 900 LABELS ${ST_LABEL})
    if(ST_XVFB)
      # xvfb-run -a can hand two runs started at once the same display: one X server at a time.
      set_tests_properties(${name}/${display} PROPERTIES RESOURCE_LOCK xvfb)
    endif()
    if(ST_AFTER)
      set_tests_properties(${name}/${display} PROPERTIES FIXTURES_REQUIRED ${ST_AFTER}/${display})
    endif()
  endforeach()
endfunction()
