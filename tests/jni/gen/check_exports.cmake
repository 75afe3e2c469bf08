cmake_minimum_required(VERSION 3.18)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/dynamic_symbols.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/elf_reader.cmake)

# Checks the dynamic symbol table of libvistaloom.so: exactly its JNI entry points are defined (the
# six that run a Processor and read the feature types, those that hand the detectors' results out as
# data and check their arguments, and OpenCV's thread count), the frame pool library is a dependency, and the two frame accessors are
# imported from it.
set(expected
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_DETECT_1CANNY_1get
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_DETECT_1HOUGH_1CIRCLES_1get
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_DETECT_1HOUGH_1LINES_1get
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findCircles
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findCirclesFramed
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findCirclesInPlane
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findLines
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findLinesFramed
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findLinesInPlane
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1processImage
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_checkCircleOptions
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_checkFraming
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_checkLineOptions
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_delete_1Processor
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_getThreads
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_new_1Processor
    Java_com_kestrin_vistaloom_jni_vistaloomJNI_setThreads)

dynamic_symbols(defined --defined-only)
if(NOT defined STREQUAL expected)
  string(REPLACE ";" "\n  " found "${defined}")
  message(FATAL_ERROR "libvistaloom.so must export exactly its JNI entry points; it exports:\n  ${found}")
endif()

dynamic_symbols(undefined --undefined-only)
foreach(import _ZN10image_pool7getGreyEi _ZN10image_pool8getImageEi)
  if(NOT import IN_LIST undefined)
    message(FATAL_ERROR "libvistaloom.so does not import ${import} from the frame pool library")
  endif()
endforeach()

elf_dynamic_names(needed soname ${LIBRARY})
if(NOT "libimage_pool.so" IN_LIST needed)
  message(FATAL_ERROR "libvistaloom.so does not depend on libimage_pool.so")
endif()
