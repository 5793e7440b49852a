# cmake -DSCREENTEST=... -DGAME=... -DMKPROFILE=... -DHERE=<this folder> -DSCREENS=<screen tests'
#       scripts> -DOUT=<gallery folder> -P RunGallery.cmake
# Runs each road of the gallery through screentest (screenshots and the game's output in
# OUT/<road>, OUT/<road>-WxH away from 960x640), with every text of the probed frames measured
# against its box, then moves each screen's screenshot to OUT/<name>.png (<name>-WxH.png) as
# screens.txt names it, and lists the pictures in the roads' order in OUT/index.txt.
file(REMOVE_RECURSE ${OUT})

# dir: the folder of the road's script (<road>.txt) and probes (<road>.probes); its pictures are
# the lines of screens.txt that start with the road's name; profile: NAME:POINT for mkprofile, or
# "" for a fresh player; display: WxH; any further arguments go to screentest after the others
# (a later --probes or --local-time replaces the road's own). Away from 960x640 the run's folder
# and each picture's name end in -WxH.
function(run_road dir road profile display)
  set(extra ${ARGN})
  if(profile)
    list(APPEND extra --profile ${profile})
  endif()
  set(suffix)
  if(NOT display STREQUAL "960x640")
    set(suffix -${display})
  endif()
  execute_process(
    COMMAND ${SCREENTEST} --game ${GAME} --mkprofile ${MKPROFILE} --display ${display} --local-time 2025-03-04T10:00
      --script ${dir}/${road}.txt --probes ${dir}/${road}.probes --out ${OUT}/${road}${suffix} --check-text
      --captions ${SCREENS}/captions.txt ${extra}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the gallery's road ${road} failed its checks or did not run at ${display} (see ${OUT}/${road}${suffix})")
  endif()
  file(STRINGS ${HERE}/screens.txt lines REGEX "^${road} [0-9]+ [a-z0-9-]+$")
  if(NOT lines)
    message(FATAL_ERROR "screens.txt names no picture of the road ${road}")
  endif()
  foreach(line IN LISTS lines)
    string(REPLACE " " ";" fields "${line}")
    list(GET fields 1 frame)
    list(GET fields 2 name)
    if(NOT EXISTS ${OUT}/${road}${suffix}/frame-${frame}.png)
      message(FATAL_ERROR "no screenshot of frame ${frame} (${name}): ${road}.probes needs a probe at that frame")
    endif()
    file(RENAME ${OUT}/${road}${suffix}/frame-${frame}.png ${OUT}/${name}${suffix}.png)
    file(APPEND ${OUT}/index.txt "${name}${suffix}.png\n")
  endforeach()
endfunction()

# Every frame of the first shot, from its first peg's points popping and fading among the next
# ones through its tally to its score's flight into the pod, has its texts measured.
run_road(${HERE} gallery "" 960x640 --text-frames 540-820)
# The screens a fresh player does not reach, along the screen tests' roads for players who have
# progressed (mkprofile's points).
run_road(${SCREENS} profile-entry "" 960x640)
# The evening looks: the loading screen at night and the main menu after nightfall.
run_road(${SCREENS} loading "" 960x640 --probes ${SCREENS}/loading-night.probes
  --local-time 2025-03-04T20:00)
run_road(${SCREENS} menu-adventure Tester:stage-3 960x640 --probes ${SCREENS}/menu-evening.probes
  --local-time 2025-03-04T20:00)
run_road(${SCREENS} side-update Ann:update 960x640)
run_road(${SCREENS} side-rate Ann:stage-3 960x640 --network online --preset FirstLaunchTimeHour:10
  --preset FirstLaunchTimeDay:61 --preset FirstLaunchTimeMonth:2 --preset FirstLaunchTimeYear:125)
run_road(${SCREENS} side-more-games Ann:stage-1 960x640)
run_road(${SCREENS} options-credits Ann:stage-3 960x640)
run_road(${SCREENS} menu-notes-win Ann:stage-3 960x640)
run_road(${SCREENS} story-dialog-zoom Ann:level-2 960x640)
run_road(${SCREENS} quickplay-grid Ann:cleared 960x640)
run_road(${SCREENS} masters-quickplay Ann:stage-3 960x640)
run_road(${SCREENS} continue-quickplay Ann:quick-saved 960x640)
run_road(${SCREENS} lucky-spin Ann:spin-braking 960x640)
run_road(${SCREENS} level-results Ann:level-end 960x640)
run_road(${SCREENS} replay-bar Ann:stage-3 960x640)
run_road(${SCREENS} replays-browse Ann:replays 960x640)
run_road(${SCREENS} challenge-card Ann:challenges 960x640)
run_road(${SCREENS} masters-duel Ann:stage-3 960x640)
run_road(${SCREENS} duel-banner Ann:stage-3 960x640)
run_road(${SCREENS} adventure-stats Ann:stage-3 960x640)
run_road(${SCREENS} progress-reveals Ann:second-reveals 960x640)
# The evening menu, the win screen and the master selections also between the wide display's
# gutters.
run_road(${SCREENS} menu-adventure Tester:stage-3 1136x640 --probes ${SCREENS}/menu-evening.probes
  --local-time 2025-03-04T20:00)
run_road(${SCREENS} menu-notes-win Ann:stage-3 1136x640)
run_road(${SCREENS} masters-quickplay Ann:stage-3 1136x640)
run_road(${SCREENS} masters-duel Ann:stage-3 1136x640)
# The finale's road also on the letterboxed 1024x768 display and between the wide display's gutters.
# Every frame from the board opening through the finale and the results has its texts measured.
foreach(display 960x640 1024x768 1136x640)
  run_road(${HERE} finale Ann:last-orange ${display} --text-frames 155-1000)
endforeach()
message(STATUS "gallery: ${OUT}")
