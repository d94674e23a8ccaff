# `cmake --install build --prefix P` puts everything the program needs in P/lib/w5 (it
# finds its modules, "data/" and the sample "AFC.ini" next to itself), a starter in
# P/bin, and the desktop entry, icon and AppStream description where desktops and
# software centres look for them. The Debian package is this layout under /usr.
include(GNUInstallDirs)
# One private folder, whatever the platform's library folder: the program looks for its
# modules beside itself.
set(W5_INSTALL_DIR lib/w5)
set(W5_APP_ID ru.spow5.w5)
set(W5_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/w5)

set_target_properties(w5 w5-cli PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS w5 w5-probe w5-cli RUNTIME DESTINATION ${W5_INSTALL_DIR})
install(TARGETS w5rt LIBRARY DESTINATION ${W5_INSTALL_DIR} NAMELINK_SKIP)
install(TARGETS w5demo LIBRARY DESTINATION ${W5_INSTALL_DIR})
# The instrument simulator reads the same recorded frames next to itself.
set_target_properties(w5-instrument PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS w5-instrument RUNTIME DESTINATION ${W5_INSTALL_DIR})
# Over fifteen hundred recorded frames: one line for the folder instead of one each.
install(DIRECTORY ${W5_BIN_DIR}/data DESTINATION ${W5_INSTALL_DIR} MESSAGE_NEVER)
install(CODE "message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${W5_INSTALL_DIR}/data/ (the recorded frames)\")")
install(FILES ${W5_BIN_DIR}/AFC.ini DESTINATION ${W5_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/w5.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${W5_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${W5_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${W5_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${W5_DOC_DIR})

# The starter links and the desktop entry name the prefix chosen at install time.
install(CODE "set(W5_DESKTOP_IN [[${CMAKE_SOURCE_DIR}/packaging/${W5_APP_ID}.desktop.in]])
set(W5_APP_ID [[${W5_APP_ID}]])
set(W5_INSTALL_DIR [[${W5_INSTALL_DIR}]])
set(W5_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
set(W5_DATADIR [[${CMAKE_INSTALL_DATADIR}]])")
install(SCRIPT ${CMAKE_SOURCE_DIR}/packaging/InstallLinks.cmake)

include(${CMAKE_SOURCE_DIR}/packaging/Package.cmake)
