# find_package(OpenCV) for the ARM cross builds. Debian ships OpenCV's own CMake package only in
# libopencv-dev, which needs every OpenCV module installed (and cannot sit beside the host's); the
# sysroot holds just the core and imgproc packages, so this file describes those libraries from the
# sysroot's headers and shared objects, with the variables and target names of OpenCV's own file.
include(${CMAKE_CURRENT_LIST_DIR}/OpenCVConfigVersion.cmake)

set(_opencv_lib_dir "${CMAKE_SYSROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}")
set(OpenCV_INCLUDE_DIRS "${CMAKE_SYSROOT}/usr/include/opencv4")
set(OpenCV_INSTALL_PATH "${CMAKE_SYSROOT}/usr")
set(OpenCV_LIB_COMPONENTS "")
set(OpenCV_LIBS "")

# Modules in dependency order: each one links the ones before it.
foreach(_module core imgproc)
  set(_lib "${_opencv_lib_dir}/libopencv_${_module}.so")
  if(NOT EXISTS "${_lib}")
    continue()
  endif()
  if(NOT TARGET opencv_${_module})
    add_library(opencv_${_module} SHARED IMPORTED)
    set_target_properties(opencv_${_module} PROPERTIES
      IMPORTED_LOCATION "${_lib}"
      INTERFACE_INCLUDE_DIRECTORIES "${OpenCV_INCLUDE_DIRS}"
      INTERFACE_LINK_LIBRARIES "${OpenCV_LIB_COMPONENTS}")
  endif()
  list(APPEND OpenCV_LIB_COMPONENTS opencv_${_module})
endforeach()

if(NOT OpenCV_FIND_COMPONENTS)
  set(OpenCV_FIND_COMPONENTS ${OpenCV_LIB_COMPONENTS})
endif()
set(OpenCV_FOUND TRUE)
foreach(_component ${OpenCV_FIND_COMPONENTS})
  string(REGEX REPLACE "^opencv_" "" _module "${_component}")
  if(TARGET opencv_${_module})
    list(APPEND OpenCV_LIBS opencv_${_module})
    set(OpenCV_${_module}_FOUND TRUE)
  elseif(OpenCV_FIND_REQUIRED_${_component})
    set(OpenCV_FOUND FALSE)
    set(OpenCV_NOT_FOUND_MESSAGE
        "module ${_module} is not in the sysroot (${_opencv_lib_dir})")
  endif()
endforeach()
set(OpenCV_LIBRARIES ${OpenCV_LIBS})
