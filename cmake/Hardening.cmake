# How the shipped shared objects are compiled and linked, the way the Android NDK builds them by
# default, plus the 16 KB page alignment that Android 15 devices with 16 KB pages need to load them.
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

# - max-page-size: every LOAD segment starts on a 16 KB boundary, so a kernel with 16 KB pages can
#   map it; 4 KB kernels load such a library as well. common-page-size goes with it, because GNU ld
#   ends the RELRO region on that boundary: on 4 KB it would end inside a 16 KB page, and making
#   RELRO read-only would then take the writable data after it along.
# - relro and now: the dynamic relocations are all resolved at load time and the GOT is then made
#   read-only, so it cannot be overwritten to redirect a call.
# - noexecstack: the library must not ask for an executable stack (the loader would refuse it on
#   Android, or make every thread's stack executable elsewhere).
# - exclude-libs: symbols of static libraries linked in stay local, so that none leaks into the
#   app's process and clashes with another library's copy.
set(VISTALOOM_HARDENING_LINK_OPTIONS
    LINKER:-z,max-page-size=16384 LINKER:-z,common-page-size=16384 LINKER:-z,relro LINKER:-z,now
    LINKER:-z,noexecstack LINKER:--exclude-libs,ALL ${VISTALOOM_NO_UNDEFINED})

function(vistaloom_harden)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${VISTALOOM_HARDENING_COMPILE_OPTIONS})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      target_link_options(${target} PRIVATE ${VISTALOOM_HARDENING_LINK_OPTIONS})
    endif()
  endforeach()
endfunction()
