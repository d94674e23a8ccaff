# Copies the signal-processing folder into a scratch tree of its own and builds it there
# as its own project, with every Qt package hidden from find_package.
file(REMOVE_RECURSE ${SCRATCH})
file(COPY ${SOURCE} DESTINATION ${SCRATCH}/src)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SCRATCH}/src/dsp -B ${SCRATCH}/build -DCMAKE_BUILD_TYPE=Release
          -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
          -DCMAKE_DISABLE_FIND_PACKAGE_Qt5=ON
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the signal-processing folder does not configure alone")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${SCRATCH}/build -j4 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the signal-processing folder does not build alone")
endif()
