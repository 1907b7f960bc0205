# Import of an entity's general data and the payment account picker.
find_package(Qt6 REQUIRED COMPONENTS Core Widgets)

add_library(qzimporta STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ImportaBases.cpp ${CMAKE_CURRENT_LIST_DIR}/ImportaBases.h
  ${CMAKE_CURRENT_LIST_DIR}/ModImporta.cpp ${CMAKE_CURRENT_LIST_DIR}/ModImporta.h
  ${CMAKE_CURRENT_LIST_DIR}/FrmSelCu.cpp ${CMAKE_CURRENT_LIST_DIR}/FrmSelCu.h
  ${CMAKE_CURRENT_LIST_DIR}/ConectaImporta.cpp ${CMAKE_CURRENT_LIST_DIR}/ConectaImporta.h
)
set_target_properties(qzimporta PROPERTIES AUTOMOC ON)
target_include_directories(qzimporta PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qzimporta PUBLIC qzemployer qzshell qzui qz8005lib_api qzmensajes qzado qzcom Qt6::Widgets)

if(BUILD_TESTING)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  qz_add_test(qzimporta_tests GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ImportaTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/FrmSelCuTest.cpp
    LIBS qzimporta qzguionmensajes qzdbbuild_lib qzdata_paths qztest_gui Qt6::Test ${CMAKE_DL_LIBS})
  if(TARGET qzimporta_tests)
    target_include_directories(qzimporta_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../shell/tests)
    add_dependencies(qzimporta_tests QZ8005LIB)
    target_compile_definitions(qzimporta_tests PRIVATE QZ8005LIB_FILE="$<TARGET_FILE:QZ8005LIB>")
  endif()

  # In the main window of a program folder laid out by the installation.
  qz_add_test(qzimporta_programa_tests GUI OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/../shell/tests/main_arranque.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/ConectaImportaTest.cpp
    LIBS qzimporta qzguionmensajes qzado Qt6::Test)
  if(TARGET qzimporta_programa_tests)
    target_include_directories(qzimporta_programa_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../shell/tests)
    add_dependencies(qzimporta_programa_tests qzinstall QZ8005LIB)
    target_compile_definitions(qzimporta_programa_tests PRIVATE
      QZINSTALL="$<TARGET_FILE:qzinstall>" QZ8005LIB_SO="$<TARGET_FILE:QZ8005LIB>")
  endif()
endif()
