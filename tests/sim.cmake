# Command-line tests of nerivo-sim: exit codes, the summary line, byte-identical repeats,
# and one-line errors for bad options and bad script lines.
set(_sim_check ${CMAKE_CURRENT_SOURCE_DIR}/sim/cli_check.cmake)
set(_sim_dir ${CMAKE_CURRENT_SOURCE_DIR}/sim)

# name, expected exit code, arguments ('|'-separated), then optional STDOUT/STDERR/TWICE values.
function(nerivo_sim_test name code args)
    cmake_parse_arguments(T "TWICE" "STDOUT;STDERR;SECONDS" "" ${ARGN})
    set(defs -DSIM=$<TARGET_FILE:nerivo-sim> -DARGS=${args} -DCODE=${code})
    if(DEFINED T_STDOUT)
        list(APPEND defs "-DSTDOUT=${T_STDOUT}")
    endif()
    if(DEFINED T_STDERR)
        list(APPEND defs "-DSTDERR=${T_STDERR}")
    endif()
    if(T_TWICE)
        list(APPEND defs -DTWICE=ON)
    endif()
    set(timeout 600)
    if(DEFINED T_SECONDS)
        list(APPEND defs -DSECONDS=${T_SECONDS})
        math(EXPR timeout "${T_SECONDS} + 60")
    endif()
    add_test(NAME sim_cli.${name} COMMAND ${CMAKE_COMMAND} ${defs} -P ${_sim_check})
    set_tests_properties(sim_cli.${name} PROPERTIES TIMEOUT ${timeout})
endfunction()

nerivo_sim_test(summary 0 "--seconds|5|--summary"
    STDOUT "^{\"frames\":300,\"gameTime\":5\\.0000,\"realTime\":5\\.0000(,[^\n]*)?}\n$")
nerivo_sim_test(summary_at_30_fps 0 "--seconds|2|--fps|30|--summary"
    STDOUT "^{\"frames\":60,\"gameTime\":2\\.0000,\"realTime\":2\\.0000")
nerivo_sim_test(no_summary_prints_nothing 0 "--seconds|1" STDOUT "^$")
nerivo_sim_test(same_seed_same_bytes 0
    "--seconds|6|--seed|42|--date|2024-03-15T18:00|--script|${_sim_dir}/replay.txt|--summary"
    STDOUT "^{\"frames\":360," TWICE)
nerivo_sim_test(same_bytes_with_log 0
    "--seconds|3|--seed|5|--date|2024-01-01T09:30|--summary|--log" STDOUT "^{\"frames\":180," TWICE)
nerivo_sim_test(bad_option 2 "--frobnicate"
    STDERR "^nerivo-sim: unknown option: --frobnicate\nusage: nerivo-sim ")
nerivo_sim_test(bad_value 2 "--fps|0|--summary" STDERR "^nerivo-sim: --fps: [^\n]*: 0\n")
nerivo_sim_test(missing_value 2 "--seconds" STDERR "^nerivo-sim: option --seconds needs a value\n")
nerivo_sim_test(bad_date 2 "--date|2023-02-29T10:00" STDERR "^nerivo-sim: --date: [^\n]*2023-02-29T10:00\n")
nerivo_sim_test(bad_script_line 2 "--script|${_sim_dir}/bad_line.txt|--summary"
    STDOUT "^$" STDERR "^nerivo-sim: [^\n]*/bad_line\\.txt:3: unknown command: jump\n$")
nerivo_sim_test(missing_script 2 "--script|${_sim_dir}/no_such_script.txt"
    STDERR "^nerivo-sim: [^\n]*no_such_script\\.txt: cannot open the script\n$")
# A script that is no file: an endless device is refused before anything is read, a folder
# is no empty script.
nerivo_sim_test(script_device 2 "--script|/dev/zero|--seconds|1"
    STDERR "^nerivo-sim: /dev/zero: cannot read the script: not a regular file\n$")
nerivo_sim_test(script_folder 2 "--script|${_sim_dir}|--seconds|1"
    STDERR "^nerivo-sim: [^\n]*/sim: cannot read the script: not a regular file\n$")
# The seeded monkey under the sanitizers: ten thousand random events in ten checked chunks
# (scripts/monkey.sh runs a million in the Release tree). About a minute on a quiet machine; a
# shared one under load takes several.
nerivo_sim_test(monkey_ten_thousand 0 "--monkey|10000|--seed|1|--summary"
    STDOUT "\"monkeyEvents\":10000,\"monkeyChunks\":10," SECONDS 1200)
# The soak's lines of resident memory, one per --rss-every, before the summary.
nerivo_sim_test(rss_samples 0 "--autoplay|--mode|alternate|--seconds|4|--rss-every|2|--summary"
    STDOUT "^{\"realTime\":2\\.0000,\"rssMb\":[0-9.]+,\"peakRssMb\":[0-9.]+,[^\n]*}\n{\"realTime\":4\\.0000,[^\n]*}\n{\"frames\":240,")
