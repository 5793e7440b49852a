# Install rules: `cmake --install build --prefix P` puts the game in P/bin, its bundle in
# P/share/skelvander (found relative to the program), a desktop entry, hicolor icons drawn by
# mkicon and an AppStream metainfo file.
include(GNUInstallDirs)

set(VASK_APP_ID org.vask.Skelvander)
# The window's X11 class (WindowOptions::windowClass): docks tie the window to the entry by it.
set(VASK_WINDOW_CLASS skelvander)
set(VASK_RELEASE_DATE 2026-12-01)
set(vask_desktop_dir ${PROJECT_BINARY_DIR}/desktop)
configure_file(${PROJECT_SOURCE_DIR}/data/desktop/skelvander.desktop.in ${vask_desktop_dir}/${VASK_APP_ID}.desktop
  @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/desktop/skelvander.metainfo.xml.in
  ${vask_desktop_dir}/${VASK_APP_ID}.metainfo.xml @ONLY)

# The icons are drawn at build time.
set(vask_icon_sizes 32 48 64 128 256)
set(vask_icons "")
foreach(size IN LISTS vask_icon_sizes)
  list(APPEND vask_icons ${vask_desktop_dir}/icons/${size}x${size}/apps/skelvander.png)
endforeach()
add_custom_command(OUTPUT ${vask_icons}
  COMMAND mkicon --out ${vask_desktop_dir}/icons
  DEPENDS mkicon
  COMMENT "Drawing the program's icons")
# The window's icon travels in the bundle.
set(vask_window_icon ${PROJECT_BINARY_DIR}/bundle/skelvander-icon.png)
add_custom_command(OUTPUT ${vask_window_icon}
  COMMAND ${CMAKE_COMMAND} -E copy ${vask_desktop_dir}/icons/64x64/apps/skelvander.png ${vask_window_icon}
  DEPENDS ${vask_desktop_dir}/icons/64x64/apps/skelvander.png
  COMMENT "Copying the window's icon into the bundle")
add_custom_target(icons ALL DEPENDS ${vask_icons} ${vask_window_icon})
add_dependencies(skelvander icons)

install(TARGETS skelvander RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/bundle/ DESTINATION ${CMAKE_INSTALL_DATADIR}/skelvander)
install(FILES ${vask_desktop_dir}/${VASK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${vask_desktop_dir}/${VASK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${vask_desktop_dir}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
