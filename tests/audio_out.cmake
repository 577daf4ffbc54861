# nerivo-sim --audio-out: the game's mix as a WAV file, rendered in step with the frames, so
# two runs with the same options write the same bytes; a path that cannot be written is a
# one-line error.
add_test(NAME sim_audio_out.same_bytes
    COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:nerivo-sim> -DOUT=${CMAKE_BINARY_DIR}/audio_out
            -P ${CMAKE_CURRENT_SOURCE_DIR}/engine/audio_out_check.cmake)
add_test(NAME sim_audio_out.cannot_write
    COMMAND nerivo-sim --seconds 1 --audio-out ${CMAKE_BINARY_DIR}/no/such/folder/out.wav)
set_tests_properties(sim_audio_out.same_bytes PROPERTIES TIMEOUT 600)
set_tests_properties(sim_audio_out.cannot_write PROPERTIES
    PASS_REGULAR_EXPRESSION "^nerivo-sim: --audio-out: cannot write [^\n]*/no/such/folder/out\\.wav: ")
