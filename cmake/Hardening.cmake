# How the shipped shared objects are compiled and linked, the way the Android NDK builds them by
# default, plus the 16 KB page alignment that Android 15 devices with 16 KB pages need to load them,
# with the page-size flags chosen by linker (GNU ld or lld).
# tests/cmake checks the result in the ELF headers of every build, cross builds included.
#
# vistaloom_harden(<target>...) applies it to the targets named. The compile flags go to every
# target whose code ends up in a shipped library (the processor's static library too); the link
# flags only mean something on a shared object.

# Stack canaries in every function with a local array or an address taken. _FORTIFY_SOURCE makes
# glibc's and bionic's string and memory functions check the sizes the compiler knows; it needs
# optimisation, and it is left out under the sanitizers, whose interceptors do that job and which
# report false positives and miss findings when the fortified wrappers sit in between.
set(VISTALOOM_HARDENING_COMPILE_OPTIONS -fstack-protector-strong)
if(NOT VISTALOOM_SANITIZE)
  list(APPEND VISTALOOM_HARDENING_COMPILE_OPTIONS
       "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

# Which linker the compiler drives, from its version banner: GNU ld and lld need different
# page-size flags for the same layout (below). Android's NDK links with lld.
function(_vistaloom_linker_id out)
  set(command ${CMAKE_CXX_COMPILER})
  if(CMAKE_CXX_COMPILER_TARGET)
    list(APPEND command --target=${CMAKE_CXX_COMPILER_TARGET})
  endif()
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_SHARED_LINKER_FLAGS}")
  execute_process(COMMAND ${command} ${flags} -Wl,--version OUTPUT_VARIABLE banner
                  ERROR_VARIABLE banner RESULT_VARIABLE rc)
  # lld calls itself "compatible with GNU linkers", so it is looked for first.
  if(banner MATCHES "LLD ([0-9.]+)")
    set(${out} "LLD;${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(banner MATCHES "GNU ld \\([^)]*\\) ([0-9.]+)")
    set(${out} "GNU;${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "unknown;" PARENT_SCOPE)
  endif()
endfunction()

# 16 KB pages: every LOAD segment starts on a 16 KB boundary (max-page-size), so that a kernel with
# 16 KB pages can map it; 4 KB kernels load such a library as well. GNU_RELRO has to suit both
# page sizes too (tests/cmake/elf_rules.cmake):
# - GNU ld puts RELRO first in the one writable segment and ends it on a common-page-size
#   boundary; at 4 KB that boundary could fall inside a 16 KB page, and making RELRO read-only
#   would take the writable data after it along. So it gets common-page-size=16384 as well.
# - lld gives RELRO a writable segment of its own. lld 18 and later pad it to its end; older ones
#   round RELRO itself up to the common page size, and at 16 KB it then runs past the pages its
#   segment maps on a 4 KB device, which refuses the library. At the default of 4 KB every lld is
#   right, so lld gets that, named so that no other flag raises it, beside max-page-size (what the
#   NDK passes itself from r28 on).
set(VISTALOOM_PAGE_SIZE_OPTIONS_GNU LINKER:-z,max-page-size=16384 LINKER:-z,common-page-size=16384)
set(VISTALOOM_PAGE_SIZE_OPTIONS_LLD LINKER:-z,max-page-size=16384 LINKER:-z,common-page-size=4096)
_vistaloom_linker_id(VISTALOOM_LINKER)
list(GET VISTALOOM_LINKER 0 _vistaloom_linker_kind)
if(_vistaloom_linker_kind STREQUAL "LLD")
  set(_vistaloom_page_size_options ${VISTALOOM_PAGE_SIZE_OPTIONS_LLD})
else()
  set(_vistaloom_page_size_options ${VISTALOOM_PAGE_SIZE_OPTIONS_GNU})
endif()
list(JOIN VISTALOOM_LINKER " " _vistaloom_linker_text)
message(STATUS "Linker: ${_vistaloom_linker_text}")

# - relro and now: the dynamic relocations are all resolved at load time and the GOT is then made
#   read-only, so it cannot be overwritten to redirect a call.
# - noexecstack: the library must not ask for an executable stack (the loader would refuse it on
#   Android, or make every thread's stack executable elsewhere).
# - exclude-libs: symbols of static libraries linked in stay local, so that none leaks into the
#   app's process and clashes with another library's copy.
set(VISTALOOM_HARDENING_LINK_OPTIONS
    ${_vistaloom_page_size_options} LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack
    LINKER:--exclude-libs,ALL ${VISTALOOM_NO_UNDEFINED})

function(vistaloom_harden)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${VISTALOOM_HARDENING_COMPILE_OPTIONS})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      target_link_options(${target} PRIVATE ${VISTALOOM_HARDENING_LINK_OPTIONS})
    endif()
  endforeach()
endfunction()
