# `cmake --install build --prefix P` puts everything the program needs in P/lib/w5 (it
# finds its modules, "data/" and "AFC.ini" next to itself), a starter in P/bin, and the
# desktop entry and icon where desktop menus look for them.
include(GNUInstallDirs)
set(W5_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/w5)

set_target_properties(w5 PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS w5 RUNTIME DESTINATION ${W5_INSTALL_DIR})
install(TARGETS w5rt LIBRARY DESTINATION ${W5_INSTALL_DIR} NAMELINK_SKIP)
install(TARGETS w5demo LIBRARY DESTINATION ${W5_INSTALL_DIR})
install(DIRECTORY ${W5_BIN_DIR}/data DESTINATION ${W5_INSTALL_DIR})
install(FILES ${W5_BIN_DIR}/AFC.ini DESTINATION ${W5_INSTALL_DIR} OPTIONAL)

# The settings file is written next to the program, so the starter runs the installed
# copy in place; a read-only prefix is the administrator's choice to make writable.
install(CODE "
  set(dest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${dest}\")
  file(CREATE_LINK \"../${W5_INSTALL_DIR}/w5\" \"\${dest}/w5\" SYMBOLIC)
")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/w5.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/w5.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
