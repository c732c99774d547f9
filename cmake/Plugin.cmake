# nrw_add_plugin(<Deliverable> SOURCES ... [LIBS ...] [OUTPUT_DIR dir])
# Builds lib<Deliverable>.so: the plug-in's own unit, the shared frame and the one-line class registration.
# Only Imprimir and ClassDll leave the library (version script); everything else stays hidden.
function(nrw_add_plugin name)
  cmake_parse_arguments(P "" "OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  if(NOT P_OUTPUT_DIR)
    set(P_OUTPUT_DIR ${CMAKE_BINARY_DIR}/plugins)
  endif()
  add_library(${name}_unit OBJECT ${P_SOURCES})
  target_link_libraries(${name}_unit PUBLIC nhost ${P_LIBS})
  add_library(${name} MODULE Library.cpp)
  target_link_libraries(${name} PRIVATE ${name}_unit nrwframe nhost ${P_LIBS})
  set_target_properties(${name} PROPERTIES
    PREFIX "lib"
    LIBRARY_OUTPUT_DIRECTORY ${P_OUTPUT_DIR}
    BUILD_RPATH "$ORIGIN/../lib"
    INSTALL_RPATH "$ORIGIN/../lib")
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/frame/exports.map -Wl,--no-undefined)
  set_property(GLOBAL APPEND PROPERTY NRW_PLUGINS ${name})
endfunction()

# nrw_add_test(<name> SOURCES ... [LIBS ...]): a GoogleTest executable registered with CTest.
function(nrw_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE nhost_testing ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "NRW_BUILD_DIR=${CMAKE_BINARY_DIR};NRW_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# nrw_add_child_folders([EXCEPT name...]): adds every child folder that has a CMakeLists.txt (one per plug-in, plus a
# subsystem's shared library folder).
function(nrw_add_child_folders)
  cmake_parse_arguments(C "" "" "EXCEPT" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(NOT child IN_LIST C_EXCEPT AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
