# Cross build for ARM Linux with Debian's cross compilers, against a sysroot made by
# scripts/cross-sysroot.sh. VISTALOOM_CROSS_ARCH picks the architecture by its Debian name:
#   armhf  32-bit ARM, arm-linux-gnueabihf (what armeabi-v7a devices run)
#   arm64  64-bit ARM, aarch64-linux-gnu (what arm64-v8a devices run)
# Binaries run through qemu user-mode emulation; CTest picks that up from
# CMAKE_CROSSCOMPILING_EMULATOR.
#
#   cmake -S . -B build-arm64/build -DVISTALOOM_CROSS_ARCH=arm64 \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-cross.cmake
#
# VISTALOOM_CROSS_SYSROOT overrides the sysroot (default: build-ARCH/sysroot in the source tree).
# VISTALOOM_CROSS_COMPILER picks the compiler and linker:
#   gnu    Debian's cross g++ and GNU ld (the default)
#   clang  clang 19 and lld 19, the NDK's compiler family and linker, with the cross g++'s C++
#          library and start files (Debian's clang-19, lld-19 and g++ for the architecture)
set(VISTALOOM_CROSS_ARCH "${VISTALOOM_CROSS_ARCH}" CACHE STRING "Target: armhf or arm64")
if(VISTALOOM_CROSS_ARCH STREQUAL "armhf")
  set(CMAKE_SYSTEM_PROCESSOR armv7l)
  set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
  set(_cross_qemu qemu-arm)
  # armeabi-v7a devices always have NEON, so the code is built for it as it is on Android (Thumb-2,
  # NEON). The float ABI is hard, as Debian's libraries are.
  set(_cross_flags "-march=armv7-a -mthumb -mfpu=neon -mfloat-abi=hard")
elseif(VISTALOOM_CROSS_ARCH STREQUAL "arm64")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
  set(_cross_qemu qemu-aarch64)
  # The baseline that arm64-v8a guarantees and the NDK builds for.
  set(_cross_flags "-march=armv8-a")
else()
  message(FATAL_ERROR "VISTALOOM_CROSS_ARCH must be armhf or arm64, not '${VISTALOOM_CROSS_ARCH}'")
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(VISTALOOM_CROSS_COMPILER "gnu" CACHE STRING "Cross compiler and linker: gnu or clang")
if(NOT VISTALOOM_CROSS_COMPILER MATCHES "^(gnu|clang)$")
  message(FATAL_ERROR "VISTALOOM_CROSS_COMPILER must be gnu or clang, not '${VISTALOOM_CROSS_COMPILER}'")
endif()

if(NOT VISTALOOM_CROSS_SYSROOT)
  get_filename_component(_cross_source_dir "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
  set(VISTALOOM_CROSS_SYSROOT "${_cross_source_dir}/build-${VISTALOOM_CROSS_ARCH}/sysroot")
endif()
set(VISTALOOM_CROSS_SYSROOT "${VISTALOOM_CROSS_SYSROOT}" CACHE PATH "Sysroot of the target")
# try_compile projects see the toolchain file again; hand them the same architecture and sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VISTALOOM_CROSS_ARCH VISTALOOM_CROSS_SYSROOT
     VISTALOOM_CROSS_COMPILER)
set(CMAKE_SYSROOT "${VISTALOOM_CROSS_SYSROOT}")

if(VISTALOOM_CROSS_COMPILER STREQUAL "clang")
  set(CMAKE_C_COMPILER clang-19)
  set(CMAKE_CXX_COMPILER clang++-19)
  set(CMAKE_C_COMPILER_TARGET ${CMAKE_LIBRARY_ARCHITECTURE})
  set(CMAKE_CXX_COMPILER_TARGET ${CMAKE_LIBRARY_ARCHITECTURE})
  # The sysroot holds the target's C library but no GCC: the C++ library, its headers and the
  # start files come from the host's cross g++ for the architecture.
  file(GLOB _cross_gcc_dirs LIST_DIRECTORIES true
       /usr/lib/gcc-cross/${CMAKE_LIBRARY_ARCHITECTURE}/[0-9]*)
  if(NOT _cross_gcc_dirs)
    message(FATAL_ERROR "no cross g++ for ${CMAKE_LIBRARY_ARCHITECTURE} in /usr/lib/gcc-cross")
  endif()
  list(SORT _cross_gcc_dirs COMPARE NATURAL)
  list(GET _cross_gcc_dirs -1 _cross_gcc_dir)
  string(APPEND _cross_flags " --gcc-install-dir=${_cross_gcc_dir}")
  set(CMAKE_C_FLAGS_INIT "${_cross_flags}")
  set(CMAKE_CXX_FLAGS_INIT "${_cross_flags}")
  set(_cross_linker "-fuse-ld=lld")
else()
  set(CMAKE_C_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-gcc)
  set(CMAKE_CXX_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-g++)
  set(CMAKE_C_FLAGS_INIT "${_cross_flags}")
  # -Wno-psabi: GCC notes every function whose argument passing its ARM calling conventions
  # changed in some release (GCC 7.1 on 32-bit ARM, 9.1 and 10.1 on 64-bit); that only matters
  # when linking with code built by those older compilers.
  set(CMAKE_CXX_FLAGS_INIT "${_cross_flags} -Wno-psabi")
  set(_cross_linker "")
endif()

# The linker has to follow the shared objects' own dependencies (OpenCV's BLAS, LAPACK, TBB, ...)
# inside the sysroot, where no ld.so.cache points it.
set(_cross_link_flags "${_cross_linker}")
set(_cross_lib usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})
foreach(_dir lib/${CMAKE_LIBRARY_ARCHITECTURE} ${_cross_lib} ${_cross_lib}/blas ${_cross_lib}/lapack)
  string(APPEND _cross_link_flags " -Wl,-rpath-link,${CMAKE_SYSROOT}/${_dir}")
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_cross_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_cross_link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_cross_link_flags}")

# Programs (javac, jar, qemu) come from the host; libraries, headers and packages from the sysroot.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(VISTALOOM_CROSS_QEMU ${_cross_qemu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${VISTALOOM_CROSS_QEMU};-L;${CMAKE_SYSROOT}")

# The sysroot has only core and imgproc of OpenCV and no CMake package for them; this directory
# has one that describes them.
set(OpenCV_DIR "${CMAKE_CURRENT_LIST_DIR}/sysroot-opencv" CACHE PATH "OpenCV of the sysroot")

# The sysroot carries a Java runtime but no JDK. jni.h and jni_md.h of a Linux JDK are the same
# for every architecture (jlong is 64 bits everywhere), so the host JDK's headers serve.
if(NOT JAVA_INCLUDE_PATH)
  find_program(_cross_host_javac javac NO_CMAKE_FIND_ROOT_PATH)
  if(_cross_host_javac)
    get_filename_component(_cross_host_javac "${_cross_host_javac}" REALPATH)
    get_filename_component(_cross_host_jdk "${_cross_host_javac}/../.." ABSOLUTE)
    if(EXISTS "${_cross_host_jdk}/include/linux/jni_md.h")
      set(JAVA_INCLUDE_PATH "${_cross_host_jdk}/include" CACHE PATH "JNI headers")
      set(JAVA_INCLUDE_PATH2 "${_cross_host_jdk}/include/linux" CACHE PATH "JNI machine headers")
    endif()
  endif()
endif()
