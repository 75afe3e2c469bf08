# dynamic_symbols(<out> <nm options>...): the names in LIBRARY's dynamic symbol table that NM lists
# with those options (--defined-only, --undefined-only), mangled, sorted.
function(dynamic_symbols out)
  execute_process(COMMAND ${NM} -D --format=posix ${ARGN} ${LIBRARY}
                  OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
  endif()
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " .*" "" name "${line}")
    list(APPEND names ${name})
  endforeach()
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()
