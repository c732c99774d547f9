# libFuzzer target of the SQL text scanner (named markers and literal lifting). The scanner needs only the standard
# library and the inline parts of the runtime header, so the target is built from its two sources, with clang++
# (the main build may be g++). The ctest "fuzz_markers" runs it for about 10 seconds from its seed corpus.
set(FUZZ_MARKERS_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_markers.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/../src/data/SqlText.cpp)
set(FUZZ_MARKERS_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
set(FUZZ_MARKERS_INCLUDES ${CMAKE_CURRENT_SOURCE_DIR}/../src ${CMAKE_CURRENT_SOURCE_DIR}/../include)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_executable(fuzz_markers ${FUZZ_MARKERS_SOURCES})
  target_include_directories(fuzz_markers PRIVATE ${FUZZ_MARKERS_INCLUDES})
  target_link_libraries(fuzz_markers PRIVATE nlohmann_json::nlohmann_json)
  target_compile_options(fuzz_markers PRIVATE ${FUZZ_MARKERS_FLAGS})
  target_link_options(fuzz_markers PRIVATE ${FUZZ_MARKERS_FLAGS})
  set(FUZZ_MARKERS_EXE $<TARGET_FILE:fuzz_markers>)
else()
  find_program(NRW_FUZZ_MARKERS_CLANGXX NAMES clang++ clang++-14)
  if(NOT NRW_FUZZ_MARKERS_CLANGXX)
    message(STATUS "clang++ not found: the marker fuzz target is not built")
    return()
  endif()
  set(FUZZ_MARKERS_EXE ${CMAKE_CURRENT_BINARY_DIR}/fuzz_markers)
  list(TRANSFORM FUZZ_MARKERS_INCLUDES PREPEND -I OUTPUT_VARIABLE FUZZ_MARKERS_INCLUDE_FLAGS)
  add_custom_command(
    OUTPUT ${FUZZ_MARKERS_EXE}
    COMMAND ${NRW_FUZZ_MARKERS_CLANGXX} -std=c++20 -O1 -g -Wall -Wextra -Werror ${FUZZ_MARKERS_FLAGS}
            ${FUZZ_MARKERS_INCLUDE_FLAGS} ${FUZZ_MARKERS_SOURCES} -o ${FUZZ_MARKERS_EXE}
    DEPENDS ${FUZZ_MARKERS_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/../src/data/SqlText.h
            ${CMAKE_CURRENT_SOURCE_DIR}/../include/host/Database.h ${CMAKE_CURRENT_SOURCE_DIR}/../include/host/Rtl.h
            ${CMAKE_CURRENT_SOURCE_DIR}/../include/host/UiCoreLib.h
    COMMENT "Building the marker fuzz target with ${NRW_FUZZ_MARKERS_CLANGXX}"
    VERBATIM)
  add_custom_target(fuzz_markers ALL DEPENDS ${FUZZ_MARKERS_EXE})
endif()

# New inputs go to the build tree's corpus; the seeds in the source tree are only read.
set(FUZZ_MARKERS_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/corpus_markers)
file(MAKE_DIRECTORY ${FUZZ_MARKERS_CORPUS})
add_test(NAME fuzz_markers
  COMMAND ${FUZZ_MARKERS_EXE} -max_total_time=10 -print_final_stats=1
          -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/ ${FUZZ_MARKERS_CORPUS} ${CMAKE_CURRENT_SOURCE_DIR}/corpus_markers
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(fuzz_markers PROPERTIES TIMEOUT 120 LABELS fuzz)
