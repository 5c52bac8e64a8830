# The fuzz targets, once: name, source, the folder of make_seeds' output
# that seeds it, the decoder family it builds for (0: none), and the layer it
# links. The libFuzzer build (fuzz/CMakeLists.txt) and the replay tests of
# every other build (fuzz/replay.cmake) both walk this table.
set(TAVNIX_FUZZ_TARGETS
  "fuzz_headers|headers_fuzzer.cpp|archives|0|unlha32_format"
  "fuzz_decode_lh5|decode_fuzzer.cpp|decode_lh5|1|unlha32_codec"
  "fuzz_decode_lh1|decode_fuzzer.cpp|decode_lh1|2|unlha32_codec"
  "fuzz_decode_larc|decode_fuzzer.cpp|decode_larc|3|unlha32_codec"
  "fuzz_decode_stored|decode_fuzzer.cpp|decode_stored|4|unlha32_codec"
  "fuzz_decode_pmarc|decode_fuzzer.cpp|decode_pmarc|5|unlha32_codec"
  "fuzz_encode|encode_fuzzer.cpp|archives|0|unlha32_encode"
  "fuzz_list|list_fuzzer.cpp|archives|0|unlha32_dispatch"
  "fuzz_extract|extract_fuzzer.cpp|archives|0|unlha32_dispatch"
  "fuzz_add|add_fuzzer.cpp|archives|0|unlha32_dispatch")

# tavnix_fuzz_target_fields(ROW): sets fuzz_name, fuzz_source, fuzz_seeds,
# fuzz_family and fuzz_library in the caller's scope from one row.
macro(tavnix_fuzz_target_fields row)
  string(REPLACE "|" ";" fuzz_fields "${row}")
  list(GET fuzz_fields 0 fuzz_name)
  list(GET fuzz_fields 1 fuzz_source)
  list(GET fuzz_fields 2 fuzz_seeds)
  list(GET fuzz_fields 3 fuzz_family)
  list(GET fuzz_fields 4 fuzz_library)
endmacro()
