# Sanitizer and fuzzing builds. VISTALOOM_SANITIZE is passed to -fsanitize= for every target, so the
# libraries and the tests are instrumented alike: "address,undefined" or "thread" (the two cannot be
# combined). Any report is fatal: nothing recovers and carries on past the first finding.
set(VISTALOOM_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined or thread")
option(VISTALOOM_BUILD_FUZZERS "Build the libFuzzer targets under tests/fuzz (clang only)" OFF)

# Shared libraries normally link with --no-undefined, so that a missing symbol shows when the
# library is built rather than when the VM loads it. Clang leaves the sanitizer and coverage runtimes
# out of shared libraries and lets the executable provide them, so that check cannot hold there.
set(VISTALOOM_NO_UNDEFINED LINKER:--no-undefined)

if(VISTALOOM_SANITIZE)
  add_compile_options(-fsanitize=${VISTALOOM_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VISTALOOM_SANITIZE})
endif()

if(VISTALOOM_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VISTALOOM_BUILD_FUZZERS needs clang (libFuzzer), found ${CMAKE_CXX_COMPILER_ID}")
  endif()
  # Coverage feedback from the library code too, not only from the fuzz target itself.
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (VISTALOOM_SANITIZE OR VISTALOOM_BUILD_FUZZERS))
  set(VISTALOOM_NO_UNDEFINED "")
endif()
