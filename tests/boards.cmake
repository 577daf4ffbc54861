# The boards server's request handling under libFuzzer for half a minute (fuzz/README.md);
# skipped only where clang is not installed.
if(NERIVO_BOARDS)
    add_test(NAME boards_fuzz COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run.sh ${CMAKE_BINARY_DIR}/fuzz-boards
        30 boards_request_fuzzer)
    set_tests_properties(boards_fuzz PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
