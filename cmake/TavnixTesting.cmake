# tavnix_add_test(NAME [QT] SOURCES a.cpp b.cpp LIBS lib1 lib2 [OUTPUT_DIR dir])
# A GoogleTest executable in build/tests (or OUTPUT_DIR), registered with CTest test by test.
# QT: the tests run inside a QApplication (unlha32/test_support/qt_test_main.cpp).
function(tavnix_add_test name)
  cmake_parse_arguments(T "QT" "OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  if(NOT T_OUTPUT_DIR)
    set(T_OUTPUT_DIR ${TAVNIX_TEST_DIR})
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${name} PRIVATE tavnix_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${T_OUTPUT_DIR})
  target_compile_definitions(${name} PRIVATE
    TAVNIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TAVNIX_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    TAVNIX_TEST_DIR="${TAVNIX_TEST_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${TAVNIX_TEST_DIR}
    PROPERTIES ENVIRONMENT "TAVNIX_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
