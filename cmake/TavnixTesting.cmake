# tavnix_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# A GoogleTest executable in build/tests, registered with CTest test by test.
function(tavnix_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TAVNIX_TEST_DIR})
  target_compile_definitions(${name} PRIVATE
    TAVNIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TAVNIX_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    TAVNIX_TEST_DIR="${TAVNIX_TEST_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${TAVNIX_TEST_DIR}
    PROPERTIES ENVIRONMENT "TAVNIX_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
