// The pool behind a handle passed to one of the binding's entry points.
#pragma once

#include <jni.h>

#include "image_pool.h"
#include "jni_handle.h"

namespace vistaloom {

// A zero handle reaches Java as NullPointerException.
inline image_pool& poolFrom(jlong handle) {
  return objectFromHandle<image_pool>(handle, "image_pool");
}

}  // namespace vistaloom
