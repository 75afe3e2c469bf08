# shellcheck shell=bash disable=SC2034  # the variables are for the scripts that source this
# Sourced by the cross scripts: the ARM targets by Debian's architecture names, and what each is
# called by the GNU tools, qemu and Java. cmake/toolchains/linux-cross.cmake keeps its own copy of
# the triplet and the emulator, since CMake cannot read this file.

VISTALOOM_CROSS_ARCHES=(armhf arm64)

# cross_arch ARCH: sets the variables below for armhf (32-bit, as armeabi-v7a devices run) or arm64
# (64-bit, as arm64-v8a devices run); returns 1 for any other name and leaves them alone.
#   CROSS_TRIPLET      the multiarch triplet: the sysroot's library folders, the GNU tools' prefix
#   CROSS_GNU_PACKAGE  the Debian package of the cross g++
#   CROSS_QEMU         the user-mode emulator
#   CROSS_LOADER       the dynamic loader, inside the sysroot
#   CROSS_JVM          the Java runtime, inside the sysroot
#   CROSS_JAVA_ARCH    os.arch as that runtime reports it
#   CROSS_COMPILER     the test runs' compiler: gnu, or clang as the NDK builds arm64-v8a
cross_arch() {
  case $1 in
    armhf)
      CROSS_TRIPLET=arm-linux-gnueabihf
      CROSS_QEMU=qemu-arm
      CROSS_LOADER=lib/ld-linux-armhf.so.3
      CROSS_JAVA_ARCH=arm
      CROSS_COMPILER=gnu
      ;;
    arm64)
      CROSS_TRIPLET=aarch64-linux-gnu
      CROSS_QEMU=qemu-aarch64
      CROSS_LOADER=lib/ld-linux-aarch64.so.1
      CROSS_JAVA_ARCH=aarch64
      CROSS_COMPILER=clang
      ;;
    *) return 1 ;;
  esac
  CROSS_GNU_PACKAGE=g++-$CROSS_TRIPLET
  CROSS_JVM=usr/lib/jvm/java-17-openjdk-$1
}
