# Runs the demo jar in WORK_DIR with ARGS and checks its exit status and what it printed: stdout
# for a zero status, otherwise stderr, which must then be a single line.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND ${JAVA} -Djava.awt.headless=true "-Djava.library.path=${LIBRARY_PATH}" -jar "${JAR}"
          ${ARGS}
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status STREQUAL "${EXPECTED_EXIT}")
  message(FATAL_ERROR
          "exit status ${status}, expected ${EXPECTED_EXIT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(status EQUAL 0)
  set(shown "${out}")
else()
  string(STRIP "${err}" shown)
  if(shown MATCHES "\n")
    message(FATAL_ERROR "more than one line on stderr:\n${err}")
  endif()
endif()
if(NOT shown MATCHES "${EXPECTED_OUTPUT}")
  message(FATAL_ERROR
          "output does not match '${EXPECTED_OUTPUT}'\nstdout:\n${out}\nstderr:\n${err}")
endif()
