# Installs the build into a fresh prefix and runs the installed game with the build folder out of
# reach (a private mount over it): it must find its bundle under the prefix. The desktop entry and
# metainfo are checked by desktop-file-validate and appstreamcli where they are installed. Without
# its data folder the installed game, like a moved build, must not fall back on the build folder.
# BUILD: the build folder; APP_ID: the desktop id; UNSHARE: the unshare program or empty.
string(RANDOM LENGTH 8 tag)
set(prefix /tmp/skelvander-install-${tag})
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

set(failures "")
foreach(file bin/skelvander share/skelvander/Info.json share/skelvander/properties/content.xml
    share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/32x32/apps/skelvander.png share/icons/hicolor/48x48/apps/skelvander.png
    share/icons/hicolor/64x64/apps/skelvander.png share/icons/hicolor/128x128/apps/skelvander.png
    share/icons/hicolor/256x256/apps/skelvander.png)
  if(NOT EXISTS ${prefix}/${file})
    list(APPEND failures "not installed: ${file}")
  endif()
endforeach()

find_program(desktop_validate desktop-file-validate)
if(desktop_validate)
  execute_process(COMMAND ${desktop_validate} ${prefix}/share/applications/${APP_ID}.desktop
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    list(APPEND failures "desktop-file-validate: ${out}${err}")
  endif()
endif()
find_program(appstreamcli appstreamcli)
if(appstreamcli)
  execute_process(COMMAND ${appstreamcli} validate --no-net ${prefix}/share/metainfo/${APP_ID}.metainfo.xml
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    list(APPEND failures "appstreamcli validate: ${out}${err}")
  endif()
endif()

# The run, in fresh folders, with the build folder hidden under an empty mount. A user namespace
# is refused in a chroot and in many containers: then there is no private mount to hide it under.
if(UNSHARE)
  execute_process(COMMAND ${UNSHARE} -rm true RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    string(STRIP "${err}" err)
    message("the build folder cannot be hidden here (${UNSHARE} -rm: ${err}): the run is left out")
    set(UNSHARE "")
  endif()
endif()
if(UNSHARE)
  set(home ${prefix}/player)
  execute_process(
    COMMAND ${UNSHARE} -rm sh -c "mount -t tmpfs none \"$0\" || exit 97; exec \"$@\""
      ${BUILD} env -u VASK_BUNDLE_DIR HOME=${home} XDG_CONFIG_HOME=${home}/config XDG_DATA_HOME=${home}/data
      XDG_CACHE_HOME=${home}/cache ${prefix}/bin/skelvander --headless --frames 60
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(result EQUAL 97)
    message("the build folder cannot be hidden here (no private mounts): the run is left out")
  elseif(NOT result EQUAL 0)
    list(APPEND failures "the installed game failed (${result}):\n${out}${err}")
  endif()
endif()

# An installed program without its data folder, and the build's game moved out of the build
# folder, fail naming a folder of their own: neither looks in the build folder, which is there.
file(REMOVE_RECURSE ${prefix}/share/skelvander)
file(MAKE_DIRECTORY ${prefix}/moved/game)
file(COPY_FILE ${BUILD}/game/skelvander ${prefix}/moved/game/skelvander)
foreach(program ${prefix}/bin/skelvander ${prefix}/moved/game/skelvander)
  set(home ${prefix}/player-without-bundle)
  execute_process(
    COMMAND env -u VASK_BUNDLE_DIR HOME=${home} XDG_CONFIG_HOME=${home}/config XDG_DATA_HOME=${home}/data
      XDG_CACHE_HOME=${home}/cache ${program} --headless --frames 2
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT result EQUAL 1 OR NOT err MATCHES "no game bundle in ${prefix}/")
    list(APPEND failures "${program} without a bundle ended with ${result}, not naming its own folder:\n${out}${err}")
  endif()
endforeach()

file(REMOVE_RECURSE ${prefix})
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
