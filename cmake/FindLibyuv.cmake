# libyuv, the pool's YUV to RGB conversion, as the imported target Libyuv::yuv.
#
# libyuv ships no CMake package or pkg-config file, so this looks for its header and library:
# Debian's libyuv-dev on a host or in a cross sysroot, or an Android build of it named by
# Libyuv_ROOT (headers in include/, the library in lib/ or beside them; docs/android.md). The
# static archive is preferred, so that libimage_pool.so carries the conversion and an app ships no
# further shared object.
find_path(Libyuv_INCLUDE_DIR libyuv.h)
find_library(Libyuv_LIBRARY NAMES ${CMAKE_STATIC_LIBRARY_PREFIX}yuv${CMAKE_STATIC_LIBRARY_SUFFIX}
                                  yuv)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Libyuv REQUIRED_VARS Libyuv_LIBRARY Libyuv_INCLUDE_DIR)
mark_as_advanced(Libyuv_INCLUDE_DIR Libyuv_LIBRARY)

if(Libyuv_FOUND AND NOT TARGET Libyuv::yuv)
  add_library(Libyuv::yuv UNKNOWN IMPORTED)
  set_target_properties(Libyuv::yuv PROPERTIES IMPORTED_LOCATION "${Libyuv_LIBRARY}"
                                               INTERFACE_INCLUDE_DIRECTORIES "${Libyuv_INCLUDE_DIR}")
  # The archive's symbols stay inside each shared object that links it: no other library in the
  # app's process sees them or can take their place, and Debian's archive, compiled for
  # executables, addresses its own data PC-relative, which a shared object allows only for symbols
  # of its own.
  if(Libyuv_LIBRARY MATCHES "${CMAKE_STATIC_LIBRARY_SUFFIX}$")
    get_filename_component(_libyuv_archive "${Libyuv_LIBRARY}" NAME)
    set_target_properties(
      Libyuv::yuv
      PROPERTIES
        INTERFACE_LINK_OPTIONS
        "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:--exclude-libs,${_libyuv_archive}>")
  endif()
endif()
