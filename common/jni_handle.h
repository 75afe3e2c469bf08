// Native objects travel to Java as the address in a jlong. The address goes through uintptr_t, an
// integer conversion that is defined behaviour, rather than by writing a pointer over the jlong's
// bytes: on a 32-bit build the high half of the handle is therefore 0, and on the way back only the
// low 32 bits are taken.
#pragma once

#include <cstdint>
#include <string>

#include <jni.h>

#include "jni_errors.h"

namespace vistaloom {

inline jlong pointerToHandle(const void* object) noexcept {
  return static_cast<jlong>(reinterpret_cast<std::uintptr_t>(object));
}

template <class T>
T* handleToPointer(jlong handle) noexcept {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(handle));
}

// The object behind a handle that must not be 0; a zero handle reaches Java as
// NullPointerException naming the kind of object.
template <class T>
T& objectFromHandle(jlong handle, const char* kind) {
  T* object = handleToPointer<T>(handle);
  if (object == nullptr) throw NullArgumentError(std::string(kind) + " handle is 0");
  return *object;
}

}  // namespace vistaloom
