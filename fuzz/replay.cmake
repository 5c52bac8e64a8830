# Every fuzz target's findings (fuzz/findings/TARGET/) and seeds, replayed as
# ordinary tests in every build, with the compiler of the build: the
# targets' own sources, called by a GoogleTest driver instead of libFuzzer.
add_executable(fuzz_make_seeds ${CMAKE_CURRENT_LIST_DIR}/make_seeds.cpp)
target_link_libraries(fuzz_make_seeds PRIVATE unlha32_format unlha32_test_codec unlha32_test_archives)
set_target_properties(fuzz_make_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TAVNIX_TEST_DIR})

# tavnix_add_fuzz_replay(TARGET SOURCE SEEDS LIBS...): TARGET's replay test,
# fed the seeds that make_seeds writes into its folder SEEDS.
function(tavnix_add_fuzz_replay target source seeds)
  set(name ${target}_replay)
  tavnix_add_test(${name}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp ${CMAKE_CURRENT_LIST_DIR}/${source}
    LIBS unlha32_test_support ${ARGN})
  target_compile_definitions(${name} PRIVATE
    TAVNIX_FUZZ_TARGET="${target}"
    TAVNIX_FUZZ_SUITE=${target}_replay
    TAVNIX_FUZZ_FINDINGS="${CMAKE_CURRENT_LIST_DIR}/findings/${target}"
    TAVNIX_FUZZ_SEEDS="${seeds}"
    TAVNIX_MAKE_SEEDS="$<TARGET_FILE:fuzz_make_seeds>")
  add_dependencies(${name} fuzz_make_seeds)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
foreach(row ${TAVNIX_FUZZ_TARGETS})
  tavnix_fuzz_target_fields(${row})
  tavnix_add_fuzz_replay(${fuzz_name} ${fuzz_source} ${fuzz_seeds} ${fuzz_library})
  if(NOT fuzz_family EQUAL 0)
    target_compile_definitions(${fuzz_name}_replay PRIVATE TAVNIX_FUZZ_FAMILY=${fuzz_family})
  endif()
endforeach()
