# Runs at install time: the starters in bin/ and the desktop entry, both naming the
# installed program by the prefix in use, so that the menu starts it whether or not
# that bin/ is on the PATH.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${root}/${W5_BINDIR}")
foreach(program w5 w5-cli w5-instrument)
  file(CREATE_LINK "../${W5_INSTALL_DIR}/${program}" "${root}/${W5_BINDIR}/${program}" SYMBOLIC)
  message(STATUS "Installing: ${root}/${W5_BINDIR}/${program}")
endforeach()

set(W5_EXEC "${CMAKE_INSTALL_PREFIX}/${W5_BINDIR}/w5")
# Desktops find the icon by its name in the icon theme under /usr and ~/.local;
# elsewhere the entry names the file.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(W5_ICON "w5")
else()
  set(W5_ICON "${CMAKE_INSTALL_PREFIX}/${W5_DATADIR}/icons/hicolor/scalable/apps/w5.svg")
endif()
configure_file("${W5_DESKTOP_IN}" "${root}/${W5_DATADIR}/applications/${W5_APP_ID}.desktop" @ONLY)
message(STATUS "Installing: ${root}/${W5_DATADIR}/applications/${W5_APP_ID}.desktop")
