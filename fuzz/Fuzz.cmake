# w5_fuzz(<name> <libraries>...): fuzz/<name>.cpp defines LLVMFuzzerTestOneInput.
#
# Every build makes fuzz-<name>-replay, which runs the target once over each file of
# fuzz/regressions/<name>/ and fuzz/seeds/<name>/, and a CTest test (label "fuzz") for
# it. A build configured with -DW5_FUZZ=ON (clang, see scripts/fuzz) also makes the
# libFuzzer program fuzz-<name> in <build>/fuzz-bin/.
option(W5_FUZZ "Build the libFuzzer programs (clang only)" OFF)

add_library(w5fuzzsupport STATIC ${CMAKE_CURRENT_LIST_DIR}/support/Support.cpp)
target_link_libraries(w5fuzzsupport PUBLIC w5platform)

if(W5_FUZZ)
  add_custom_target(fuzz-all)
else()
  add_library(w5fuzzreplay STATIC ${CMAKE_CURRENT_LIST_DIR}/support/ReplayMain.cpp)
  target_link_libraries(w5fuzzreplay PUBLIC Qt6::Core)
endif()

function(w5_fuzz name)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  if(W5_FUZZ)
    add_executable(fuzz-${name} ${source})
    target_link_libraries(fuzz-${name} PRIVATE ${ARGN} w5fuzzsupport)
    target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-bin)
    add_dependencies(fuzz-all fuzz-${name})
  else()
    add_executable(fuzz-${name}-replay ${source})
    target_link_libraries(fuzz-${name}-replay PRIVATE ${ARGN} w5fuzzsupport w5fuzzreplay)
    set_target_properties(fuzz-${name}-replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_dependencies(w5-tests fuzz-${name}-replay)
    add_test(NAME fuzz.${name}.replay
      COMMAND fuzz-${name}-replay ${CMAKE_CURRENT_SOURCE_DIR}/regressions/${name}
              ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name})
    set_tests_properties(fuzz.${name}.replay PROPERTIES
      LABELS fuzz ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
