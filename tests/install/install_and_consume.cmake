cmake_minimum_required(VERSION 3.18)

# cmake --install BUILD_DIR into WORK_DIR/prefix, check the layout, then configure, build and run
# CONSUMER against that prefix alone.
function(run what)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed:\n${out}")
  endif()
  message("${what}: ok")
  set(output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(consumer_build ${WORK_DIR}/consumer)
file(REMOVE_RECURSE ${WORK_DIR})

set(config_args)
if(CONFIG)
  set(config_args --config ${CONFIG})
endif()
run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} ${config_args})

set(expected lib/libvistaloom.so lib/libimage_pool.so include/image_pool.h
             include/image_pool_planes.h
             lib/cmake/vistaloom/vistaloomConfig.cmake
             lib/cmake/vistaloom/vistaloomConfigVersion.cmake
             lib/cmake/vistaloom/vistaloomTargets.cmake)
if(EXPECT_JAR)
  list(APPEND expected share/java/vistaloom.jar)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()

# A cross build's toolchain file looks for packages inside the sysroot only, as the NDK's does, so
# the package is named by its folder there; a host build finds it through the prefix.
if(TOOLCHAIN_FILE)
  set(find_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE} -DVISTALOOM_CROSS_ARCH=${CROSS_ARCH}
                -DVISTALOOM_CROSS_SYSROOT=${CROSS_SYSROOT} -DVISTALOOM_CROSS_COMPILER=${CROSS_COMPILER}
                -Dvistaloom_DIR=${prefix}/lib/cmake/vistaloom)
else()
  set(find_args -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX})
endif()
run("configure the consumer" ${CMAKE_COMMAND} -S ${CONSUMER} -B ${consumer_build} -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_BUILD_TYPE=Release -DEXPECT_JAR=${EXPECT_JAR}
    ${find_args})
run("build the consumer" ${CMAKE_COMMAND} --build ${consumer_build})
string(REPLACE "|" ";" emulator "${EMULATOR}")
run("run the consumer" ${emulator} ${consumer_build}/frame_source)
message("${output}")
