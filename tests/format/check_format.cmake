# Fails when a tracked source file matching PATTERNS is not laid out as the repository's
# .clang-format says. Run as
#   cmake -DCLANG_FORMAT=<program or empty> -DSOURCE_DIR=<repository> -DPATTERNS=<globs> -P ...
# where PATTERNS separates several globs with commas.
# A machine without clang-format or git (a cross build's, an unpacked tarball) cannot tell, so the
# check then prints the line the test's SKIP_REGULAR_EXPRESSION matches instead of failing.
cmake_minimum_required(VERSION 3.18)
string(REPLACE "," ";" PATTERNS "${PATTERNS}")

if(NOT CLANG_FORMAT)
  message("format check skipped: clang-format was not found when the build was configured")
  return()
endif()
find_program(_git git)
if(NOT _git)
  message("format check skipped: git is needed to list the tracked files")
  return()
endif()
execute_process(COMMAND ${_git} -C ${SOURCE_DIR} ls-files -- ${PATTERNS}
                OUTPUT_VARIABLE _listing RESULT_VARIABLE _git_result ERROR_QUIET)
if(NOT _git_result EQUAL 0)
  message("format check skipped: ${SOURCE_DIR} is not a git checkout")
  return()
endif()
string(REPLACE "\n" ";" _files "${_listing}")
list(FILTER _files EXCLUDE REGEX "^$")
list(LENGTH _files _count)
if(_count EQUAL 0)
  message(FATAL_ERROR "no tracked file matches ${PATTERNS}: the check would prove nothing")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${_files}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE _result
                ERROR_VARIABLE _complaints)
if(NOT _result EQUAL 0)
  # One line per file is enough to act on; clang-format's own output quotes every changed spot.
  string(REGEX MATCHALL "[^\n]+: (warning|error): code should be clang-formatted" _spots
         "${_complaints}")
  set(_unformatted)
  foreach(_spot IN LISTS _spots)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: .*" "" _file "${_spot}")
    list(APPEND _unformatted ${_file})
  endforeach()
  list(REMOVE_DUPLICATES _unformatted)
  list(JOIN _unformatted " " _names)
  message("${_complaints}")
  message(FATAL_ERROR "not formatted: ${_names}\nfix with: clang-format -i ${_names}")
endif()
message("${_count} files formatted as .clang-format says")
