# Compiles the landing check against the documentation's compiled examples (EXAMPLES, the classes
# readme_java_examples wrote) and runs it through JUnit's console launcher in a VM that loads the
# built libraries from LIBRARY_PATH.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(NOT EXISTS "${EXAMPLES}/PreviewOverlay.class")
  message(FATAL_ERROR "no compiled examples in ${EXAMPLES}: readme_java_examples must run first")
endif()
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.java")
set(compile_path "${EXAMPLES}:${MAIN_JAR}:${JUNIT_PATH}")
execute_process(
  COMMAND ${JAVAC} --release 17 -Xlint:all -Werror -implicit:none -encoding UTF-8
          -classpath "${compile_path}" -d "${WORK_DIR}" ${sources}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the landing check does not compile")
endif()
execute_process(
  COMMAND ${JAVA} -Xcheck:jni "-Djava.library.path=${LIBRARY_PATH}" -jar "${JUNIT_CONSOLE}"
          --class-path "${WORK_DIR}:${EXAMPLES}:${MAIN_JAR}" --scan-class-path "${WORK_DIR}"
          --disable-banner --fail-if-no-tests --details=summary --details-theme=ascii
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the landing check failed")
endif()
