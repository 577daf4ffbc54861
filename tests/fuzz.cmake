# The readers of the game's data files (level blocks, clips and animators, input scripts, the
# customization catalogues) under libFuzzer, 20 s each, in a clang tree of the whole game built
# by fuzz/build.sh (fuzz/README.md). Skipped only where clang is not installed.
add_test(NAME readers_fuzz COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run.sh ${CMAKE_BINARY_DIR}/fuzz-readers
    20 block_reader_fuzzer clip_reader_fuzzer input_script_fuzzer catalogue_reader_fuzzer)
# Building the clang tree takes a while on a small machine.
set_tests_properties(readers_fuzz PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 2400)
