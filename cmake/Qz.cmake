# qz_add_test(<name> SOURCES <files...> [LIBS <targets...>] [GUI [LARGE_SCREEN]]
#             [COMPONENTS <MACRO=component>...])
# A GoogleTest executable registered with ctest. GUI tests run offscreen,
# under the shared main that makes their QApplication; LARGE_SCREEN gives them
# a screen larger than the main window (1280 x 1024). Each component is built
# before the test, which gets the component's file as the macro MACRO.
include(GoogleTest)
function(qz_add_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(T "GUI;LARGE_SCREEN" "" "SOURCES;LIBS;COMPONENTS" ${ARGN})
  if(T_GUI)
    list(APPEND T_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/GuiTestMain.cpp)
    list(APPEND T_LIBS Qt6::Widgets)
  endif()
  add_executable(${name} ${T_SOURCES})
  # The shared test support: temporary folders for every test.
  target_link_libraries(${name} PRIVATE ${T_LIBS} qztest GTest::gtest GTest::gtest_main)
  if(T_LARGE_SCREEN)
    target_compile_definitions(${name} PRIVATE QZ_PANTALLA_GRANDE)
  endif()
  # MACRO=target: the component is built first and the test knows its file by MACRO.
  foreach(component IN LISTS T_COMPONENTS)
    string(REPLACE "=" ";" pair "${component}")
    list(GET pair 0 macro)
    list(GET pair 1 target)
    add_dependencies(${name} ${target})
    target_compile_definitions(${name} PRIVATE ${macro}="$<TARGET_FILE:${target}>")
  endforeach()
  set(env "")
  if(T_GUI)
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# qz_add_component(<target> <sources...>)
# A component library: a shared object named as the component (no "lib"
# prefix) that exports only its four entry points. It is registered in the
# build folder's registry after each build and in the program folder's
# registry when installed.
function(qz_add_component target)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${target} PRIVATE qzcom)
  add_dependencies(${target} qzregsvr)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env QZ_COM_REGISTRY=${QZ_BIN_DIR}/components.reg
            $<TARGET_FILE:qzregsvr> -s $<TARGET_FILE:${target}>
    VERBATIM)
  install(TARGETS ${target} LIBRARY DESTINATION .)
  install(CODE "
    execute_process(COMMAND \${CMAKE_COMMAND} -E env
        QZ_COM_REGISTRY=\${CMAKE_INSTALL_PREFIX}/components.reg
        \${CMAKE_INSTALL_PREFIX}/qzregsvr -s \${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:${target}>
      RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR \"registration of $<TARGET_FILE_NAME:${target}> failed\")
    endif()")
endfunction()
