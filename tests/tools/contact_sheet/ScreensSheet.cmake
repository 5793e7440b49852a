# cmake -DCONTACT_SHEET=<tool> -DBUNDLE=<bundle folder> -DPICTURE=<a PNG> -DSCRATCH=<folder>
#       -P ScreensSheet.cmake
# contact_sheet --screens over a gallery folder of two pictures of the display and one of another
# display, listed by its index (one of them twice): the sheet holds the two once each in the
# index's order and is written. An empty folder and a listed picture that is missing are refused,
# and no sheet is written.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/gallery ${SCRATCH}/empty ${SCRATCH}/missing)
foreach(name menu board board-1024x768)
  configure_file(${PICTURE} ${SCRATCH}/gallery/${name}.png COPYONLY)
endforeach()
file(WRITE ${SCRATCH}/gallery/index.txt "menu.png\nboard-1024x768.png\nboard.png\nmenu.png\n")
file(WRITE ${SCRATCH}/missing/index.txt "gone.png\n")

function(sheet folder out)
  execute_process(COMMAND ${CONTACT_SHEET} --bundle ${BUNDLE} --res 960x640/ --screens ${folder} ${out}
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  set(output "${output}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
  set(status "${status}" PARENT_SCOPE)
endfunction()

sheet(${SCRATCH}/gallery ${SCRATCH}/sheet.png)
set(expected "${SCRATCH}/gallery/menu.png\n${SCRATCH}/gallery/board.png\n${SCRATCH}/sheet.png\n")
if(NOT status EQUAL 0 OR NOT output STREQUAL expected OR NOT EXISTS ${SCRATCH}/sheet.png)
  message(FATAL_ERROR "the gallery's sheet: status ${status}, drew:\n${output}${errors}\nexpected:\n${expected}")
endif()

foreach(case empty missing)
  sheet(${SCRATCH}/${case} ${SCRATCH}/${case}.png)
  if(status EQUAL 0 OR EXISTS ${SCRATCH}/${case}.png OR NOT errors MATCHES "contact_sheet: ")
    message(FATAL_ERROR "the ${case} folder was not refused: status ${status}, ${errors}")
  endif()
endforeach()
