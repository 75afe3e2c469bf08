# `cmake --install` lays out what an app's own build consumes:
#   lib/libvistaloom.so, lib/libimage_pool.so      the two shared objects ($ORIGIN finds each other)
#   include/image_pool.h, image_pool_planes.h       the frame pool, for native frame sources
#   share/java/vistaloom.jar                        the Java API (host builds)
#   lib/cmake/vistaloom/                            find_package(vistaloom CONFIG): the imported
#                                                   targets vistaloom::vistaloom and
#                                                   vistaloom::image_pool, and vistaloom_JAR
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VISTALOOM_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/vistaloom)
set(VISTALOOM_INSTALL_JAR ${CMAKE_INSTALL_DATADIR}/java/vistaloom.jar)

install(TARGETS vistaloom image_pool EXPORT vistaloomTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The pool's public face is its include/ folder, all of it and nothing else.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/image_pool/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT vistaloomTargets NAMESPACE vistaloom:: DESTINATION ${VISTALOOM_INSTALL_CMAKEDIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/vistaloomConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/vistaloomConfig.cmake
                              INSTALL_DESTINATION ${VISTALOOM_INSTALL_CMAKEDIR}
                              PATH_VARS VISTALOOM_INSTALL_JAR)
# Before 1.0 a minor version may change the interface, so only the same minor version matches.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vistaloomConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vistaloomConfig.cmake
              ${PROJECT_BINARY_DIR}/vistaloomConfigVersion.cmake
        DESTINATION ${VISTALOOM_INSTALL_CMAKEDIR})

if(TARGET vistaloom_jar)
  get_filename_component(_jar_dir ${VISTALOOM_INSTALL_JAR} DIRECTORY)
  install_jar(vistaloom_jar DESTINATION ${_jar_dir})
endif()
