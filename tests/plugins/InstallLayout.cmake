# Installs the build into a fresh prefix and checks that one folder holds the program and
# everything it finds next to itself, and that the menu entry names the installed starter.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f lib/w5/w5 lib/w5/w5-cli bin/w5-cli lib/w5/w5-instrument bin/w5-instrument
          lib/w5/DEMO.w5.dll lib/w5/libw5rt.so.1 lib/w5/data bin/w5
          share/applications/ru.spow5.w5.desktop share/icons/hicolor/scalable/apps/w5.svg
          share/metainfo/ru.spow5.w5.metainfo.xml)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "missing after install: ${f}")
  endif()
endforeach()
file(GLOB frames "${PREFIX}/lib/w5/data/*")
if(NOT frames)
  message(FATAL_ERROR "no recorded frames installed")
endif()
file(READ "${PREFIX}/share/applications/ru.spow5.w5.desktop" entry)
if(NOT entry MATCHES "Exec=\"${PREFIX}/bin/w5\"" OR NOT entry MATCHES "Icon=${PREFIX}/share/icons/")
  message(FATAL_ERROR "desktop entry does not name the installed program:\n${entry}")
endif()
file(REAL_PATH "${PREFIX}/bin/w5" starter)
if(NOT starter STREQUAL "${PREFIX}/lib/w5/w5")
  message(FATAL_ERROR "bin/w5 leads to ${starter}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
