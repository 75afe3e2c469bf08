cmake_minimum_required(VERSION 3.18)

# Checks the program headers and dynamic section of one shared object for what the Android loader
# needs and what the hardened link promises:
#   - every LOAD segment is aligned to at least 16 KB, with file offset and address congruent
#     modulo 16 KB, so that a kernel with 16 KB pages can map it;
#   - a GNU_RELRO segment and BIND_NOW, so that the relocated GOT becomes read-only at load time;
#   - a GNU_STACK segment that is not executable.
# Usage: cmake -DLIBRARY=lib.so -DREADELF=readelf -P check_elf.cmake
set(page 0x4000)

function(readelf out)
  execute_process(COMMAND ${READELF} ${ARGN} ${LIBRARY} OUTPUT_VARIABLE text ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${READELF} ${ARGN} failed on ${LIBRARY}: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

readelf(headers -lW)
readelf(dynamic -dW)
get_filename_component(name ${LIBRARY} NAME)
set(problems)

string(REPLACE "\n" ";" lines "${headers}")
set(loads 0)
set(relro FALSE)
set(stack "")
foreach(line IN LISTS lines)
  # Type, offset, virtual and physical address, file and memory size, flags, alignment.
  set(hex "0x[0-9a-f]+")
  if(NOT line MATCHES "^ +([A-Z_]+) +(${hex}) +(${hex}) +${hex} +${hex} +${hex} ([RWE ]+) (${hex})$")
    continue()
  endif()
  set(type ${CMAKE_MATCH_1})
  set(offset ${CMAKE_MATCH_2})
  set(vaddr ${CMAKE_MATCH_3})
  string(STRIP "${CMAKE_MATCH_4}" flags)
  set(align ${CMAKE_MATCH_5})
  if(type STREQUAL "LOAD")
    math(EXPR loads "${loads} + 1")
    math(EXPR skew "(${offset} - ${vaddr}) % ${page}")
    math(EXPR align_value "${align}")
    math(EXPR page_value "${page}")
    if(align_value LESS page_value)
      list(APPEND problems "LOAD segment at ${vaddr} is aligned to ${align}, less than ${page}")
    elseif(NOT skew EQUAL 0)
      list(APPEND problems
           "LOAD segment at ${vaddr} has file offset ${offset}, not congruent to it modulo ${page}")
    endif()
  elseif(type STREQUAL "GNU_RELRO")
    set(relro TRUE)
  elseif(type STREQUAL "GNU_STACK")
    set(stack "${flags}")
  endif()
endforeach()

if(loads EQUAL 0)
  list(APPEND problems "no LOAD segment found in the program headers")
endif()
if(NOT relro)
  list(APPEND problems "no GNU_RELRO segment (link with -z relro)")
endif()
if(stack STREQUAL "")
  list(APPEND problems "no GNU_STACK segment (link with -z noexecstack)")
elseif(stack MATCHES "E")
  list(APPEND problems "GNU_STACK is executable (${stack}); link with -z noexecstack")
endif()
# -z now sets DF_BIND_NOW in FLAGS and DF_1_NOW in FLAGS_1; older linkers write a BIND_NOW entry.
if(NOT dynamic MATCHES "\\(BIND_NOW\\)" AND NOT dynamic MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW"
   AND NOT dynamic MATCHES "\\(FLAGS_1\\)[^\n]*NOW")
  list(APPEND problems "no BIND_NOW in the dynamic section (link with -z now)")
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${name}:\n  ${text}")
endif()
message(STATUS "${name}: ${loads} LOAD segments aligned to ${page} or more, GNU_RELRO, BIND_NOW, "
               "non-executable GNU_STACK")
