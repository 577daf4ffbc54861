# The renderer's real pixels: nerivo-sim draws frames with OpenGL (Mesa's software renderer)
# and the test checks the PNGs. Once under Xvfb, once with no display server at all (SDL's
# offscreen video driver with EGL). The GL drivers' own allocations are not ours to check.
file(GLOB render_test_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/render/*.cpp)
add_executable(render_pixel_tests ${render_test_srcs})
target_compile_options(render_pixel_tests PRIVATE ${NERIVO_WARNINGS})
target_include_directories(render_pixel_tests SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_link_libraries(render_pixel_tests PRIVATE nerivo_engine GTest::gtest GTest::gtest_main)
target_compile_definitions(render_pixel_tests PRIVATE NERIVO_SIM="$<TARGET_FILE:nerivo-sim>")
add_dependencies(render_pixel_tests nerivo-sim)
set(render_env "ASAN_OPTIONS=detect_leaks=0")
find_program(XVFB_RUN xvfb-run REQUIRED)
add_test(NAME render_pixels_xvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:render_pixel_tests>)
add_test(NAME render_pixels_offscreen
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            $<TARGET_FILE:render_pixel_tests>)
# The game's window on a laptop-sized display.
add_test(NAME window_fit_xvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1366x768x24" $<TARGET_FILE:render_pixel_tests>
            --gtest_filter=FittedWindow.*)
set_tests_properties(render_pixels_xvfb render_pixels_offscreen window_fit_xvfb PROPERTIES
    ENVIRONMENT "${render_env}" TIMEOUT 600 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
