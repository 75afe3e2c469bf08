// Images handed back to Java as new arrays. SetByteArrayRegion copies under the VM's own checks and
// pins nothing (java_bytes.h moves ranges of arrays the same way).
#pragma once

#include <cstdint>
#include <stdexcept>

#include <jni.h>
#include <opencv2/core.hpp>

#include "java_limits.h"
#include "jni_errors.h"

namespace vistaloom {

// A new byte[] holding the 2-D image's bytes row by row, without the padding between rows.
inline jbyteArray byteArrayFromMat(JNIEnv* jenv, const cv::Mat& image) {
  const std::int64_t row_bytes = static_cast<std::int64_t>(image.cols) * image.elemSize();
  const std::int64_t total = row_bytes * image.rows;
  if (image.dims > 2 || static_cast<std::uint64_t>(total) > kMaxJavaArrayBytes) {
    throw std::invalid_argument("image cannot be returned as a Java byte array");
  }
  jbyteArray array = jenv->NewByteArray(static_cast<jsize>(total));
  if (array == nullptr) throw JavaExceptionPending();
  if (image.isContinuous()) {
    jenv->SetByteArrayRegion(array, 0, static_cast<jsize>(total),
                             reinterpret_cast<const jbyte*>(image.data));
    return array;
  }
  for (int y = 0; y < image.rows; ++y) {
    jenv->SetByteArrayRegion(array, static_cast<jsize>(y * row_bytes),
                             static_cast<jsize>(row_bytes),
                             reinterpret_cast<const jbyte*>(image.ptr(y)));
  }
  return array;
}

}  // namespace vistaloom
