# Runs nerivo-sim once (or twice) and checks its exit code and output.
#   SIM        the executable
#   ARGS       its arguments, separated by '|'
#   CODE       the expected exit code
#   STDOUT     a regular expression the standard output must match (optional)
#   STDERR     a regular expression the standard error must match (optional)
#   TWICE      when set, runs a second time and requires the same standard output, byte for byte
#   SECONDS    the longest a run may take (default 300)
string(REPLACE "|" ";" args "${ARGS}")
if(NOT DEFINED SECONDS)
    set(SECONDS 300)
endif()

function(run_sim out_var err_var)
    execute_process(COMMAND ${SIM} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err TIMEOUT ${SECONDS})
    if(NOT "${rc}" STREQUAL "${CODE}")
        message(FATAL_ERROR "nerivo-sim ${ARGS}: exit code ${rc}, expected ${CODE}\nstdout: ${out}\nstderr: ${err}")
    endif()
    set(${out_var} "${out}" PARENT_SCOPE)
    set(${err_var} "${err}" PARENT_SCOPE)
endfunction()

run_sim(out err)
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
    message(FATAL_ERROR "nerivo-sim ${ARGS}: standard output does not match '${STDOUT}':\n${out}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
    message(FATAL_ERROR "nerivo-sim ${ARGS}: standard error does not match '${STDERR}':\n${err}")
endif()
if(TWICE)
    run_sim(again err2)
    if(NOT out STREQUAL again)
        message(FATAL_ERROR "nerivo-sim ${ARGS}: two runs printed different output:\n${out}\n---\n${again}")
    endif()
endif()
