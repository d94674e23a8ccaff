# The Debian package: the installed layout under /usr, its dependencies worked out by
# dpkg-shlibdeps from the binaries, stripped, with the changelog Debian wants.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME w5)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "СПО W5 maintainers <maintainers@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack's own dpkg-shlibdeps step runs `file` over every installed file to find the
# binaries, which the recorded frames make half a minute: the binaries are known, and
# Shlibdeps.cmake asks dpkg-shlibdeps about them alone when the package is made.
set(W5_PACKAGE_BINARIES $<TARGET_FILE:w5> $<TARGET_FILE:w5rt> $<TARGET_FILE:w5demo>)
foreach(tool w5-instrument w5-cli w5-probe)
  if(TARGET ${tool})
    list(APPEND W5_PACKAGE_BINARIES $<TARGET_FILE:${tool}>)
  endif()
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/packaging/CPackProject.cmake CONTENT
"set(W5_PACKAGE_BINARIES [[${W5_PACKAGE_BINARIES}]])
set(W5_PRIVATE_LIBS [[$<TARGET_FILE_DIR:w5rt>]])
include([[${CMAKE_SOURCE_DIR}/packaging/Shlibdeps.cmake]])
")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/CPackProject.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "client for a four-channel digital storage oscilloscope")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "СПО W5 connects to the instrument, acquires continuously and draws the
 channels as traces with rulers, grid, marker and zoom. It computes spectra
 in dBm, corrects them by the frequency responses of the probes, saves and
 loads signal sets, CSV tables and pictures, and hosts plug-in modules.
 This build plays back the recorded frames of its demo instrument.")

# Debian wants the changelog compressed, beside the copyright file (a package without a
# Debian revision is native: "changelog.gz").
set(W5_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
file(WRITE ${CMAKE_BINARY_DIR}/packaging/changelog
"w5 (${PROJECT_VERSION}) unstable; urgency=medium

  * Debian package of the desktop client.

 -- ${CPACK_PACKAGE_CONTACT}  Fri, 18 Dec 2026 12:00:00 +0000
")
add_custom_command(OUTPUT ${W5_CHANGELOG}
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/changelog > ${W5_CHANGELOG}
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
# The manual pages, compressed as Debian keeps them: one per program the package links
# into /usr/bin.
set(W5_MANPAGES)
foreach(program w5 w5-cli w5-instrument)
  if(NOT program STREQUAL w5 AND NOT TARGET ${program})
    continue()
  endif()
  set(page ${CMAKE_BINARY_DIR}/packaging/${program}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/${program}.1 > ${page}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${program}.1 VERBATIM)
  list(APPEND W5_MANPAGES ${page})
endforeach()
add_custom_target(debian-docs ALL DEPENDS ${W5_CHANGELOG} ${W5_MANPAGES})
install(FILES ${W5_CHANGELOG} DESTINATION ${W5_DOC_DIR})
install(FILES ${W5_MANPAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

include(CPack)
