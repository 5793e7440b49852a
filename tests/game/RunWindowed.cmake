# Runs skelvander in a window under xvfb-run with a script that quits after 30 frames, and checks
# that it ran exactly those frames and ended cleanly.
# -noreset: Xvfb resets when its last client leaves; a connection made during the reset fails.
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24 -noreset" ${SKELVANDER} --frames 300 --script ${SCRIPT}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 50)
message("${output}${errors}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "skelvander ended with ${result}")
endif()
if(NOT output MATCHES "skelvander: 30 frames run, [0-9]+ drawn, quit cleanly")
  message(FATAL_ERROR "the windowed run did not quit cleanly after 30 frames")
endif()
