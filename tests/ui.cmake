# The game's screens: the pictures nerivo-sim draws of the main menu and a run, checked under
# Xvfb (Mesa's software renderer), and the whole game played through the UI by a script.
file(GLOB ui_pixel_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/ui/*.cpp)
add_executable(ui_pixel_tests ${ui_pixel_srcs})
target_compile_options(ui_pixel_tests PRIVATE ${NERIVO_WARNINGS})
target_include_directories(ui_pixel_tests SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_link_libraries(ui_pixel_tests PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(ui_pixel_tests PRIVATE NERIVO_SIM="$<TARGET_FILE:nerivo-sim>"
    NERIVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(ui_pixel_tests nerivo-sim)
find_program(XVFB_RUN xvfb-run REQUIRED)
add_test(NAME ui_pixels_xvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:ui_pixel_tests>)
set_tests_properties(ui_pixels_xvfb PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 600 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

# Every `click` of the script fails the run when its control is not on screen at that moment,
# so finishing in the main menu means the whole road was taken.
add_test(NAME ui_full_game_script
    COMMAND $<TARGET_FILE:nerivo-sim> --script ${CMAKE_SOURCE_DIR}/scripts/sim/full_game.txt
            --seconds 60 --ads none --summary)
set_tests_properties(ui_full_game_script PROPERTIES
    PASS_REGULAR_EXPRESSION "\"gameState\":\"MAINMENU\"" TIMEOUT 600
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
