# The reminders of a script that leaves the app, at two times of the same day: the same four
# evenings. Coming back empties the list.
foreach(at 2027-03-10T10:00 2027-03-10T23:30)
    add_test(NAME sim_reminders_${at}
        COMMAND $<TARGET_FILE:nerivo-sim> --date ${at}
                --script ${CMAKE_SOURCE_DIR}/scripts/sim/reminders.txt --seconds 2 --summary)
    set_tests_properties(sim_reminders_${at} PROPERTIES
        PASS_REGULAR_EXPRESSION "\"reminders\":\\[\"2027-03-11T18:00\",\"2027-03-14T18:00\",\"2027-03-19T18:00\",\"2027-03-26T18:00\"\\]"
        ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 600)
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/reminders_back.txt "wait 1.0\nfocus lost\nwait 0.5\nfocus gained\nwait 0.5\n")
add_test(NAME sim_reminders_cancelled
    COMMAND $<TARGET_FILE:nerivo-sim> --date 2027-03-10T10:00
            --script ${CMAKE_CURRENT_BINARY_DIR}/reminders_back.txt --seconds 2 --summary)
set_tests_properties(sim_reminders_cancelled PROPERTIES
    PASS_REGULAR_EXPRESSION "\"reminders\":\\[\\]}" ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 600)
