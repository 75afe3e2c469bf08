cmake_minimum_required(VERSION 3.18)

# Checks that a shipped library uses the process's one shared OpenCV and carries no copy of it:
#   - it depends (DT_NEEDED) on every OpenCV library it is built against, by that library's soname;
#   - it defines none of the functions and data those libraries define, neither in its dynamic
#     symbol table nor in its static one. A static OpenCV archive linked in brings exactly those,
#     and -Wl,--exclude-libs,ALL only hides them in the static table; a function of OpenCV's own
#     defined here again (its thread-count setter, say) would answer for a second copy as well.
# OpenCV's inline code from its headers is not such a symbol: OpenCV's libraries do not define it.
# Usage: cmake -DLIBRARY=lib.so -DOPENCV="libopencv_core.so|libopencv_imgproc.so" -DNM=nm
#              -P check_one_opencv.cmake
include(${CMAKE_CURRENT_LIST_DIR}/elf_reader.cmake)

# The demangled names of the symbols <file> defines whose nm type matches <types>, one per line
# with a newline before and after each, for string(FIND).
function(defined_symbols out file types)
  execute_process(COMMAND ${NM} --defined-only -C ${ARGN} ${file} OUTPUT_VARIABLE text
                  ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} ${ARGN} failed on ${file}: ${err}")
  endif()
  # nm's default format: an address, the type letter, the name.
  string(REGEX REPLACE "(^|\n)[0-9a-fA-F]* *(${types}) ([^\n]*)" "\\1\\3" names "\n${text}")
  string(REGEX REPLACE "\n[0-9a-fA-F]* *[A-Za-z?] [^\n]*" "" names "${names}")
  set(${out} "${names}\n" PARENT_SCOPE)
endfunction()

get_filename_component(name ${LIBRARY} NAME)
elf_dynamic_names(needed soname ${LIBRARY})
defined_symbols(own_static ${LIBRARY} "[A-Za-z]")
defined_symbols(own_dynamic ${LIBRARY} "[A-Za-z]" -D)
string(CONCAT own "${own_static}" "${own_dynamic}")
string(REPLACE "\n" ";" own_names "${own}")
list(REMOVE_DUPLICATES own_names)
list(REMOVE_ITEM own_names "")
# Names reserved to the implementation (the linker's section bounds, the C runtime's) are in every
# library and say nothing about a copy.
list(FILTER own_names EXCLUDE REGEX "^_")

string(REPLACE "|" ";" opencv_libraries "${OPENCV}")
set(problems "")
foreach(opencv IN LISTS opencv_libraries)
  elf_dynamic_names(unused opencv_soname ${opencv})
  if(NOT opencv_soname)
    get_filename_component(opencv_soname ${opencv} NAME)
  endif()
  if(NOT opencv_soname IN_LIST needed)
    list(APPEND problems "does not depend on ${opencv_soname} (no DT_NEEDED entry for it)")
  endif()
  # Functions, data and read-only data that the OpenCV library defines and exports as its own;
  # weak definitions are template and inline code that any library may carry.
  defined_symbols(theirs ${opencv} "[TDBR]" -D)
  set(copies "")
  foreach(symbol IN LISTS own_names)
    string(FIND "${theirs}" "\n${symbol}\n" at)
    if(at GREATER_EQUAL 0)
      list(APPEND copies "${symbol}")
    endif()
  endforeach()
  if(copies)
    list(LENGTH copies count)
    list(SUBLIST copies 0 5 shown)
    list(JOIN shown ", " shown)
    string(CONCAT problem "defines ${count} symbols that ${opencv_soname} defines too, a copy of "
                          "OpenCV inside it: ${shown}")
    list(APPEND problems "${problem}")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${name}:\n  ${text}")
endif()
message(STATUS "${name}: depends on OpenCV's shared libraries and defines none of their symbols")
