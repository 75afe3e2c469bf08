# 32-bit ARM cross build: linux-cross.cmake for armhf, under the name earlier build folders and
# scripts use. VISTALOOM_ARMHF_SYSROOT still names the sysroot, as VISTALOOM_CROSS_SYSROOT does.
set(VISTALOOM_CROSS_ARCH armhf)
if(VISTALOOM_ARMHF_SYSROOT AND NOT VISTALOOM_CROSS_SYSROOT)
  set(VISTALOOM_CROSS_SYSROOT "${VISTALOOM_ARMHF_SYSROOT}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
