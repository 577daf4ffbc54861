# The save files against an independent implementation, and the reader under a fuzzer.

# Mono's BinaryFormatter reads the files the game writes and writes files the game loads
# (tests/interop/). Skipped, with a message, only where mono or mcs is not installed.
add_executable(save_interop_tool ${CMAKE_SOURCE_DIR}/tests/interop/SaveInteropTool.cpp)
target_compile_options(save_interop_tool PRIVATE ${NERIVO_WARNINGS})
target_link_libraries(save_interop_tool PRIVATE nerivo_game)
add_test(NAME nrbf_mono_interop
    COMMAND ${CMAKE_SOURCE_DIR}/tests/interop/run.sh $<TARGET_FILE:save_interop_tool> ${CMAKE_BINARY_DIR}/interop)
set_tests_properties(nrbf_mono_interop PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# The reader's libFuzzer target, built with clang by fuzz/build.sh and run for a minute on the
# seed corpus (fuzz/README.md). Skipped only where clang is not installed.
add_test(NAME nrbf_fuzz COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run.sh ${CMAKE_BINARY_DIR}/fuzz 60
    nrbf_reader_fuzzer)
set_tests_properties(nrbf_fuzz PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
