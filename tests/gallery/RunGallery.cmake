# cmake -DSCREENTEST=... -DGAME=... -DMKPROFILE=... -DHERE=<this folder> -DOUT=<gallery folder>
#       -P RunGallery.cmake
# Runs each road of the gallery through screentest (screenshots and the game's output in
# OUT/<road>, OUT/<road>-WxH away from 960x640), with every text of the probed frames measured
# against its box, then moves each screen's screenshot to OUT/<name>.png (<name>-WxH.png) as the
# road's screens file names it, and lists the pictures in the roads' order in OUT/index.txt.
file(REMOVE_RECURSE ${OUT})

# road: the name of its script (<road>.txt) and probes (<road>.probes); screens: its list of
# pictures (frame and name a line); profile: NAME:POINT for mkprofile, or "" for a fresh player;
# display: WxH. Away from 960x640 the run's folder and each picture's name end in -WxH.
function(run_road road screens profile display)
  set(extra)
  if(profile)
    set(extra --profile ${profile})
  endif()
  set(suffix)
  if(NOT display STREQUAL "960x640")
    set(suffix -${display})
  endif()
  execute_process(
    COMMAND ${SCREENTEST} --game ${GAME} --mkprofile ${MKPROFILE} --display ${display} --local-time 2025-03-04T10:00
      --script ${HERE}/${road}.txt --probes ${HERE}/${road}.probes --out ${OUT}/${road}${suffix} --check-text ${extra}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the gallery's road ${road} failed its checks or did not run at ${display} (see ${OUT}/${road}${suffix})")
  endif()
  file(STRINGS ${HERE}/${screens} lines REGEX "^[0-9]+ [a-z0-9-]+$")
  foreach(line IN LISTS lines)
    string(REPLACE " " ";" fields "${line}")
    list(GET fields 0 frame)
    list(GET fields 1 name)
    if(NOT EXISTS ${OUT}/${road}${suffix}/frame-${frame}.png)
      message(FATAL_ERROR "no screenshot of frame ${frame} (${name}): ${road}.probes needs a probe at that frame")
    endif()
    file(RENAME ${OUT}/${road}${suffix}/frame-${frame}.png ${OUT}/${name}${suffix}.png)
    file(APPEND ${OUT}/index.txt "${name}${suffix}.png\n")
  endforeach()
endfunction()

run_road(gallery screens.txt "" 960x640)
# The finale's road also on the letterboxed 1024x768 display and between the wide display's gutters.
foreach(display 960x640 1024x768 1136x640)
  run_road(finale finale-screens.txt Ann:last-orange ${display})
endforeach()
message(STATUS "gallery: ${OUT}")
