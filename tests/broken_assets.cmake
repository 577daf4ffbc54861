# The window game and the simulator started beside a broken asset folder: each must say which
# file and field are wrong and exit with an error, at once. The window game runs under Xvfb with
# its start-up probe, as the start-up benchmark runs it, where a message box would never close.
find_program(XVFB_RUN xvfb-run REQUIRED)
add_test(NAME broken_assets_exit_with_the_field
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:nerivo> -DSIM=$<TARGET_FILE:nerivo-sim>
            -DXVFB_RUN=${XVFB_RUN} -DASSETS=${CMAKE_SOURCE_DIR}/assets
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/broken_assets
            -P ${CMAKE_CURRENT_SOURCE_DIR}/common/broken_assets_check.cmake)
set_tests_properties(broken_assets_exit_with_the_field PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 300)
