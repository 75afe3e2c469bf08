cmake_minimum_required(VERSION 3.18)

# Runs a check script (CHECK) on LIBRARY, which must fail. Prints "refused as expected: <the
# check's complaint>" then, so that the test can match the reason too. OPENCV and NM are passed on
# for the checks that read them.
execute_process(COMMAND ${CMAKE_COMMAND} -DLIBRARY=${LIBRARY} "-DOPENCV=${OPENCV}" -DNM=${NM}
                        -P ${CHECK}
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check accepted ${LIBRARY}:\n${out}")
endif()
string(REGEX REPLACE "[ \n]+" " " out "${out}")
message("refused as expected: ${out}")
