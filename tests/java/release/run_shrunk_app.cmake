cmake_minimum_required(VERSION 3.18)

# Shrinks the app jar with the library jar (SCRIPT), then runs MAIN from the shrunk jar on the
# native libraries in LIBRARY_DIR with the VM's JNI checks on. With RULES=OFF the library's
# shrinker rules are left out and the run must fail: the test then prints "refused as expected:"
# and the app's first failure, so that it can match the reason.
set(flags)
if(NOT RULES)
  set(flags --without-library-rules)
endif()
execute_process(COMMAND bash ${SCRIPT} ${flags} ${MAIN} ${APP_JAR} ${OUT_JAR} ${LIBRARY_JAR}
                OUTPUT_VARIABLE shrink_out ERROR_VARIABLE shrink_out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "shrinking failed:\n${shrink_out}")
endif()

# A small fixed heap of the serial collector, so that the VM's own resident memory holds still
# while the reclaimer check watches the frames'.
execute_process(COMMAND ${JAVA} -Xcheck:jni -Xms64m -Xmx64m -XX:+UseSerialGC
                        -Djava.library.path=${LIBRARY_DIR} -cp ${OUT_JAR} ${MAIN}
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
message("${out}")
if(RULES)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the shrunk app failed")
  endif()
elseif(rc EQUAL 0)
  message(FATAL_ERROR "the app shrunk without the library's rules ran")
else()
  string(REGEX MATCH "FAILED [^\n]*" first_failure "${out}")
  message("refused as expected: ${first_failure}")
endif()
