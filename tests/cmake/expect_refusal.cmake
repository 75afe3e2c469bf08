cmake_minimum_required(VERSION 3.18)

# Runs the ELF check on LIBRARY, which must fail. Prints "refused as expected: <the check's
# complaint>" then, so that the test can match the reason too.
execute_process(COMMAND ${CMAKE_COMMAND} -DLIBRARY=${LIBRARY} -DREADELF=${READELF} -P ${CHECK}
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "the ELF check accepted ${LIBRARY}:\n${out}")
endif()
string(REGEX REPLACE "[ \n]+" " " out "${out}")
message("refused as expected: ${out}")
