# Copies the 480x320 part of the bundle, damages an image, a font and a sound, and expects
# verify_bundle to fail with each one's id and the resource manager's text.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(part data_res/480x320 images/480x320 fonts/480x320 sounds music properties)
  if(EXISTS ${BUNDLE}/${part})
    get_filename_component(parent ${WORK}/${part} DIRECTORY)
    file(COPY ${BUNDLE}/${part} DESTINATION ${parent})
  endif()
endforeach()
file(COPY ${BUNDLE}/Info.json DESTINATION ${WORK})

file(REMOVE ${WORK}/images/480x320/IMAGE_INT_WHEEL.png)
file(WRITE ${WORK}/images/480x320/IMAGE_HELP_ICONS.png "not a PNG")
file(APPEND ${WORK}/fonts/480x320/FONT_SMALL.txt "NoSuchCommand 1;\n")
file(REMOVE ${WORK}/sounds/SOUND_AAH.wav)
file(WRITE ${WORK}/sounds/SOUND_ADD_BALL.wav "RIFF, but not a sound")

execute_process(COMMAND ${VERIFY_BUNDLE} --bundle ${WORK} 480x320/
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "verify_bundle passed a damaged bundle:\n${text}")
endif()
foreach(expected
    "IMAGE_INT_WHEEL: Failed to load image: images/480x320/IMAGE_INT_WHEEL.png"
    "IMAGE_HELP_ICONS: Failed to load image: images/480x320/IMAGE_HELP_ICONS.png"
    "FONT_SMALL: Failed to load font: fonts/480x320/FONT_SMALL.txt"
    "SOUND_AAH: Failed to load sound: sounds/SOUND_AAH.wav"
    "SOUND_ADD_BALL: Failed to load sound: sounds/SOUND_ADD_BALL.wav")
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "verify_bundle did not report \"${expected}\":\n${text}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
