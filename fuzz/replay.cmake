# Every fuzz target's findings (fuzz/findings/TARGET/) and seeds, replayed as
# ordinary tests in every build, with the compiler of the build: the
# targets' own sources, called by a GoogleTest driver instead of libFuzzer.
add_executable(fuzz_make_seeds ${CMAKE_CURRENT_LIST_DIR}/make_seeds.cpp)
target_link_libraries(fuzz_make_seeds PRIVATE unlha32_format unlha32_codec_test_encoders)
set_target_properties(fuzz_make_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TAVNIX_TEST_DIR})

add_library(tavnix_fuzz_replay_support STATIC ${CMAKE_CURRENT_LIST_DIR}/fuzz_support.cpp)
target_include_directories(tavnix_fuzz_replay_support PUBLIC ${CMAKE_SOURCE_DIR})  # fuzzers reach inside, as tests do

# tavnix_add_fuzz_replay(TARGET SOURCE SEEDS LIBS...): TARGET's replay test,
# fed the seeds that make_seeds writes into its folder SEEDS.
function(tavnix_add_fuzz_replay target source seeds)
  set(name ${target}_replay)
  tavnix_add_test(${name}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp ${CMAKE_CURRENT_LIST_DIR}/${source}
    LIBS tavnix_fuzz_replay_support unlha32_test_support ${ARGN})
  target_compile_definitions(${name} PRIVATE
    TAVNIX_FUZZ_TARGET="${target}"
    TAVNIX_FUZZ_SUITE=${target}_replay
    TAVNIX_FUZZ_FINDINGS="${CMAKE_CURRENT_LIST_DIR}/findings/${target}"
    TAVNIX_FUZZ_SEEDS="${seeds}"
    TAVNIX_MAKE_SEEDS="$<TARGET_FILE:fuzz_make_seeds>")
  add_dependencies(${name} fuzz_make_seeds)
endfunction()

tavnix_add_fuzz_replay(fuzz_headers headers_fuzzer.cpp archives unlha32_format)
tavnix_add_fuzz_replay(fuzz_decode_lh5 decode_fuzzer.cpp decode_lh5 unlha32_codec)
tavnix_add_fuzz_replay(fuzz_decode_lh1 decode_fuzzer.cpp decode_lh1 unlha32_codec)
tavnix_add_fuzz_replay(fuzz_decode_larc decode_fuzzer.cpp decode_larc unlha32_codec)
tavnix_add_fuzz_replay(fuzz_decode_stored decode_fuzzer.cpp decode_stored unlha32_codec)
target_compile_definitions(fuzz_decode_lh5_replay PRIVATE TAVNIX_FUZZ_FAMILY=1)
target_compile_definitions(fuzz_decode_lh1_replay PRIVATE TAVNIX_FUZZ_FAMILY=2)
target_compile_definitions(fuzz_decode_larc_replay PRIVATE TAVNIX_FUZZ_FAMILY=3)
target_compile_definitions(fuzz_decode_stored_replay PRIVATE TAVNIX_FUZZ_FAMILY=4)
tavnix_add_fuzz_replay(fuzz_encode encode_fuzzer.cpp archives unlha32_encode)
tavnix_add_fuzz_replay(fuzz_list list_fuzzer.cpp archives unlha32_dispatch)
tavnix_add_fuzz_replay(fuzz_extract extract_fuzzer.cpp archives unlha32_dispatch)
tavnix_add_fuzz_replay(fuzz_add add_fuzzer.cpp archives unlha32_dispatch)
