# qz_add_test(<name> SOURCES <files...> [LIBS <targets...>] [GUI])
# A GoogleTest executable registered with ctest. GUI tests run offscreen.
include(GoogleTest)
function(qz_add_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set(env "QZ_TEST_BIN_DIR=${QZ_BIN_DIR}")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
