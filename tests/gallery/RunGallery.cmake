# cmake -DSCREENTEST=... -DGAME=... -DMKPROFILE=... -DHERE=<this folder> -DOUT=<gallery folder>
#       -P RunGallery.cmake
# Runs the gallery's road once through screentest (screenshots and the game's output in OUT/run),
# then moves each screen's screenshot to OUT/<name>.png as screens.txt names it.
file(REMOVE_RECURSE ${OUT})
execute_process(
  COMMAND ${SCREENTEST} --game ${GAME} --mkprofile ${MKPROFILE} --display 960x640 --local-time 2025-03-04T10:00
    --script ${HERE}/gallery.txt --probes ${HERE}/gallery.probes --out ${OUT}/run
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the gallery's road failed its probes or did not run (see ${OUT}/run)")
endif()
file(STRINGS ${HERE}/screens.txt lines REGEX "^[0-9]+ [a-z0-9-]+$")
foreach(line IN LISTS lines)
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 frame)
  list(GET fields 1 name)
  if(NOT EXISTS ${OUT}/run/frame-${frame}.png)
    message(FATAL_ERROR "no screenshot of frame ${frame} (${name}): gallery.probes needs a probe at that frame")
  endif()
  file(RENAME ${OUT}/run/frame-${frame}.png ${OUT}/${name}.png)
endforeach()
message(STATUS "gallery: ${OUT}")
