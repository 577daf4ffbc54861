# Runs nerivo-sim twice with --audio-out and checks the two WAV files: 16-bit mono at
# 44100 Hz, as long as the run, and identical byte for byte.
#   SIM   the executable
#   OUT   a folder for the files
file(MAKE_DIRECTORY ${OUT})
foreach(n 1 2)
    execute_process(COMMAND ${SIM} --seconds 3 --seed 7 --autoplay --audio-out ${OUT}/run${n}.wav
                    RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 300)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "nerivo-sim --audio-out: exit code ${rc}\n${err}")
    endif()
endforeach()
file(SIZE ${OUT}/run1.wav size)
math(EXPR expected "44 + 3 * 44100 * 2")
if(NOT size EQUAL expected)
    message(FATAL_ERROR "run1.wav holds ${size} bytes, expected ${expected} (3 s of 16-bit mono)")
endif()
file(READ ${OUT}/run1.wav head LIMIT 44 HEX)
# "RIFF", size, "WAVEfmt ", 16, PCM 1, 1 channel, 44100 Hz, 88200 bytes/s, 2, 16 bits, "data"
string(REGEX MATCH "^52494646........57415645666d7420100000000100010044ac000088580100020010006461746" ok "${head}")
if(NOT ok)
    message(FATAL_ERROR "run1.wav does not start with a 16-bit mono 44100 Hz WAV header: ${head}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/run1.wav ${OUT}/run2.wav RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
    message(FATAL_ERROR "two runs with the same options wrote different sound")
endif()
