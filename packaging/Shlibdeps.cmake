# Read by cpack when it makes the package: the package's dependencies, as dpkg-shlibdeps
# reads them from the program's binaries. libw5rt lives in the program's folder.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(W5_DPKG_SHLIBDEPS dpkg-shlibdeps REQUIRED)
set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
if(NOT CPACK_TOPLEVEL_DIRECTORY)
  set(work "${CPACK_PACKAGE_DIRECTORY}/_shlibdeps")
endif()
# dpkg-shlibdeps wants to stand in a source tree.
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "Source: w5\n\nPackage: w5\nArchitecture: any\n")
# Our own libw5rt comes from no other package: its missing information is no fault.
execute_process(COMMAND "${W5_DPKG_SHLIBDEPS}" -O --ignore-missing-info "-l${W5_PRIVATE_LIBS}"
                        ${W5_PACKAGE_BINARIES}
                WORKING_DIRECTORY "${work}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(REMOVE_RECURSE "${work}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "shlibs:Depends=([^\n]*)")
  message(FATAL_ERROR "dpkg-shlibdeps failed (${rc}):\n${err}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
