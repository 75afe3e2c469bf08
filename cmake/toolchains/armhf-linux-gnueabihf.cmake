# Cross build for 32-bit ARM Linux (Debian armhf) with Debian's cross compiler, against a sysroot
# made by scripts/armhf-sysroot.sh. Binaries run through qemu user-mode emulation; CTest picks that
# up from CMAKE_CROSSCOMPILING_EMULATOR.
#
#   cmake -S . -B build-armhf/build \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armhf-linux-gnueabihf.cmake
#
# VISTALOOM_ARMHF_SYSROOT overrides the sysroot (default: build-armhf/sysroot in the source tree).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

if(NOT VISTALOOM_ARMHF_SYSROOT)
  get_filename_component(VISTALOOM_ARMHF_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../../build-armhf/sysroot"
                         ABSOLUTE)
endif()
set(VISTALOOM_ARMHF_SYSROOT "${VISTALOOM_ARMHF_SYSROOT}" CACHE PATH "armhf sysroot")
# try_compile projects see the toolchain file again; hand them the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VISTALOOM_ARMHF_SYSROOT)
set(CMAKE_SYSROOT "${VISTALOOM_ARMHF_SYSROOT}")

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# armeabi-v7a devices always have NEON, so the code is built for it as it is on Android (Thumb-2,
# NEON). The float ABI is hard, as Debian's libraries are.
set(CMAKE_C_FLAGS_INIT "-march=armv7-a -mthumb -mfpu=neon -mfloat-abi=hard")
# -Wno-psabi: GCC notes every function passing a 64-bit-aligned aggregate that its ARM calling
# convention changed in GCC 7.1; that only matters when linking with code built by GCC 6 or older.
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT} -Wno-psabi")

# The linker has to follow the shared objects' own dependencies (OpenCV's BLAS, LAPACK, TBB, ...)
# inside the sysroot, where no ld.so.cache points it.
set(_armhf_rpath_link "")
foreach(_dir lib/${CMAKE_LIBRARY_ARCHITECTURE} usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}
             usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/blas usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/lapack)
  string(APPEND _armhf_rpath_link " -Wl,-rpath-link,${CMAKE_SYSROOT}/${_dir}")
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_armhf_rpath_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_armhf_rpath_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_armhf_rpath_link}")

# Programs (javac, jar, qemu) come from the host; libraries, headers and packages from the sysroot.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(VISTALOOM_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${VISTALOOM_QEMU_ARM};-L;${CMAKE_SYSROOT}")

# The sysroot has only core and imgproc of OpenCV and no CMake package for them; this directory
# has one that describes them.
set(OpenCV_DIR "${CMAKE_CURRENT_LIST_DIR}/armhf-opencv" CACHE PATH "OpenCV package for armhf")

# The sysroot carries a Java runtime but no JDK. jni.h and jni_md.h of a Linux JDK are the same
# for every architecture (jlong is 64 bits everywhere), so the host JDK's headers serve.
if(NOT JAVA_INCLUDE_PATH)
  find_program(_armhf_host_javac javac NO_CMAKE_FIND_ROOT_PATH)
  if(_armhf_host_javac)
    get_filename_component(_armhf_host_javac "${_armhf_host_javac}" REALPATH)
    get_filename_component(_armhf_host_jdk "${_armhf_host_javac}/../.." ABSOLUTE)
    if(EXISTS "${_armhf_host_jdk}/include/linux/jni_md.h")
      set(JAVA_INCLUDE_PATH "${_armhf_host_jdk}/include" CACHE PATH "JNI headers")
      set(JAVA_INCLUDE_PATH2 "${_armhf_host_jdk}/include/linux" CACHE PATH "JNI machine headers")
    endif()
  endif()
endif()

