# Run after a window test executable is built: asks it for its test functions (-functions) and
# writes one ctest per function, so that each runs in a process of its own and can be run alone.
# A function that QSKIPs exits 0 like one that passed: its "SKIP   :" line makes ctest count it
# as skipped.
# Inputs: EXE (the executable), NAME (the ctest name prefix), OUT (the file to write).
execute_process(COMMAND "${EXE}" -functions
                OUTPUT_VARIABLE listing
                RESULT_VARIABLE result
                ERROR_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${EXE} -functions failed (${result})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
        continue()
    endif()
    set(function "${CMAKE_MATCH_1}")
    string(APPEND content
        "add_test(\"${NAME}.${function}\" \"${EXE}\" \"${function}\")\n"
        "set_tests_properties(\"${NAME}.${function}\" PROPERTIES LABELS gui TIMEOUT 120 "
        "ENVIRONMENT QT_QPA_PLATFORM=offscreen SKIP_REGULAR_EXPRESSION \"SKIP   : \")\n")
endforeach()
if(content STREQUAL "")
    message(FATAL_ERROR "${EXE} listed no test functions")
endif()
file(WRITE "${OUT}" "${content}")
