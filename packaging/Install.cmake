# `cmake --install build --prefix P` puts everything the program needs in P/lib/w5 (it
# finds its modules, "data/" and "AFC.ini" next to itself), a starter in P/bin, and the
# desktop entry and icon where desktop menus look for them.
include(GNUInstallDirs)
set(W5_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/w5)

set_target_properties(w5 w5-cli PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS w5 w5-probe w5-cli RUNTIME DESTINATION ${W5_INSTALL_DIR})
install(TARGETS w5rt LIBRARY DESTINATION ${W5_INSTALL_DIR} NAMELINK_SKIP)
install(TARGETS w5demo LIBRARY DESTINATION ${W5_INSTALL_DIR})
# The instrument simulator reads the same recorded frames next to itself.
set_target_properties(w5-instrument PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS w5-instrument RUNTIME DESTINATION ${W5_INSTALL_DIR})
install(DIRECTORY ${W5_BIN_DIR}/data DESTINATION ${W5_INSTALL_DIR})
install(FILES ${W5_BIN_DIR}/AFC.ini DESTINATION ${W5_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/w5.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The starter links and the desktop entry name the prefix chosen at install time.
install(CODE "set(W5_DESKTOP_IN [[${CMAKE_SOURCE_DIR}/packaging/w5.desktop.in]])
set(W5_INSTALL_DIR [[${W5_INSTALL_DIR}]])
set(W5_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
set(W5_DATADIR [[${CMAKE_INSTALL_DATADIR}]])")
install(SCRIPT ${CMAKE_SOURCE_DIR}/packaging/InstallLinks.cmake)
