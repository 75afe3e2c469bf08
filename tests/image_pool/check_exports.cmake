cmake_minimum_required(VERSION 3.18)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/dynamic_symbols.cmake)

# Checks the dynamic symbol table of libimage_pool.so: it defines the pool's JNI binding and the
# public members of image_pool, among them the two frame accessors libvistaloom.so imports, and
# nothing else: no private member, no standard library internals.
set(jni_prefix Java_com_kestrin_vistaloom_jni_image_1poolJNI_)
set(public_members
    getGrey getImage getYUV getCount addImage addYUVMat addYuv420 addBgr addRgba addNV21
    getColourSource convertYUVtoColor setFrame removeFrame)

dynamic_symbols(defined --defined-only)
set(leaked)
foreach(name IN LISTS defined)
  if(name MATCHES "^${jni_prefix}")
    continue()
  endif()
  # Constructors and the destructor, or a member function: _ZN10image_pool<length><name>...
  if(name MATCHES "^_ZN10image_pool(C[12]|D[12])E")
    continue()
  endif()
  if(name MATCHES "^_ZN10image_pool([0-9]+)")
    string(LENGTH "_ZN10image_pool${CMAKE_MATCH_1}" start)
    string(SUBSTRING "${name}" ${start} ${CMAKE_MATCH_1} member)
    if(member IN_LIST public_members)
      continue()
    endif()
  endif()
  list(APPEND leaked ${name})
endforeach()
if(leaked)
  string(REPLACE ";" "\n  " found "${leaked}")
  message(FATAL_ERROR "libimage_pool.so exports more than its public interface:\n  ${found}")
endif()

foreach(name _ZN10image_pool7getGreyEi _ZN10image_pool8getImageEi ${jni_prefix}new_1image_1pool)
  if(NOT name IN_LIST defined)
    message(FATAL_ERROR "libimage_pool.so does not export ${name}")
  endif()
endforeach()
