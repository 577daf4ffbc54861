# Lays out WORK as an installed game (the executables with an assets folder beside them, where
# they look first), breaks one field of the gate run's content and checks that the window game
# (under Xvfb, with --startup-probe) and the simulator both name it and exit with an error.
#   GAME, SIM   the executables
#   XVFB_RUN    xvfb-run
#   ASSETS      the shipped asset folder
#   WORK        a folder of the test's own (made anew, removed after)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${ASSETS}" DESTINATION "${WORK}")
set(content "${WORK}/assets/gaterun/gaterun.txt")
file(READ "${content}" text)
string(REGEX REPLACE "\ngate\\.squareSize [^\n]*" "\ngate.squareSize lots" broken "${text}")
if(broken STREQUAL text)
    message(FATAL_ERROR "${content} has no gate.squareSize line to break")
endif()
file(WRITE "${content}" "${broken}")
# Links, not copies: the debug executables are large.
file(CREATE_LINK "${GAME}" "${WORK}/nerivo" COPY_ON_ERROR)
file(CREATE_LINK "${SIM}" "${WORK}/nerivo-sim" COPY_ON_ERROR)
set(expected "assets/gaterun/gaterun\\.txt:[0-9]+: gate\\.squareSize: ")

function(expect_refusal name)
    # A run that hangs (a box nobody closes) is ended by the time-out and fails here.
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                    TIMEOUT 120)
    if(rc STREQUAL "0" OR NOT rc MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${name}: exit '${rc}', expected an error code\nstdout: ${out}\nstderr: ${err}")
    endif()
    if(NOT err MATCHES "${expected}")
        message(FATAL_ERROR "${name}: standard error does not name the file and field:\n${err}")
    endif()
    if(out MATCHES "first frame")
        message(FATAL_ERROR "${name}: showed a frame with broken content")
    endif()
endfunction()

expect_refusal(nerivo ${XVFB_RUN} -a "${WORK}/nerivo" --startup-probe)
expect_refusal(nerivo-sim "${WORK}/nerivo-sim" --seconds 1 --summary)
file(REMOVE_RECURSE "${WORK}")
