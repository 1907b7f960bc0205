# The export pipeline without widgets, then its screens.
set(exporta_gen ${CMAKE_CURRENT_BINARY_DIR}/exporta_gen)
file(READ ${CMAKE_SOURCE_DIR}/data/sql/export_envio.sql QZ_TABLA_ENVIO)
configure_file(${CMAKE_CURRENT_LIST_DIR}/TablaEnvio.h.in ${exporta_gen}/TablaEnvio.h @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/sql/export_envio.sql)

add_library(qzexportacore STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ModExporta.cpp ${CMAKE_CURRENT_LIST_DIR}/ModExporta.h)
target_include_directories(qzexportacore PUBLIC ${CMAKE_SOURCE_DIR}/xmlexport/include
  PRIVATE ${exporta_gen})
target_link_libraries(qzexportacore PUBLIC qzshellcore qzado qzcom qzsystem qz8005lib_api qzmensajes Qt6::Core)

if(BUILD_TESTING)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
  # The pipeline over databases built from the delivered SQL, with the data
  # library, Ordoxa3 and the zip component registered.
  qz_add_test(qzexporta_tests GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ModExportaTest.cpp
    LIBS qzexportacore qztest_gui Qt6::Test
         PkgConfig::LIBZIP ${CMAKE_DL_LIBS}
    COMPONENTS QZ8005LIB_FILE=QZ8005LIB ORDOXA3_LIB=Ordoxa3 COMPRESOR_ZIP=CompresorZip)
endif()

# The export screen, the sending type dialog and their wiring into the main window.
add_library(qzexporta STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FrmTiEnv.cpp ${CMAKE_CURRENT_LIST_DIR}/FrmTiEnv.h
  ${CMAKE_CURRENT_LIST_DIR}/FrmExpor.cpp ${CMAKE_CURRENT_LIST_DIR}/FrmExpor.h
  ${CMAKE_CURRENT_LIST_DIR}/ConectaExporta.cpp ${CMAKE_CURRENT_LIST_DIR}/ConectaExporta.h)
set_target_properties(qzexporta PROPERTIES AUTOMOC ON)
target_link_libraries(qzexporta PUBLIC qzexportacore qzimprime qzimporta qzshell qzui qzresources Qt6::Widgets)

if(BUILD_TESTING)
  qz_add_test(qzexporta_gui_tests GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/FrmTiEnvTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/FrmExporTest.cpp
    LIBS qzexporta qztest_gui Qt6::Test ${CMAKE_DL_LIBS}
    COMPONENTS QZ8005LIB_FILE=QZ8005LIB ORDOXA3_LIB=Ordoxa3 COMPRESOR_ZIP=CompresorZip)
endif()
