# Runs a fuzz target's replay over its inputs with the temporary folder pointed at an empty
# folder holding a scratch folder left by a process that is gone: afterwards the folder must be
# empty (the stale scratch removed, the run's own removed at its exit).
# -DREPLAY=<program> -DINPUTS=<folder> -DTEMP=<folder>
file(REMOVE_RECURSE ${TEMP})
# No process has this id (ids stay below 2^22).
file(MAKE_DIRECTORY ${TEMP}/vaskfuzz-2147483647)
file(WRITE ${TEMP}/vaskfuzz-2147483647/input "left by a killed run")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${TEMP} ${REPLAY} ${INPUTS}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the replay failed (${status}):\n${errors}")
endif()
file(GLOB left ${TEMP}/*)
if(left)
  message(FATAL_ERROR "left in the temporary folder: ${left}")
endif()
file(REMOVE_RECURSE ${TEMP})
