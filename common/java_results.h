// Detector results written into Java memory: a region of an int[] or float[] (what a heap IntBuffer
// or FloatBuffer wraps), or a direct IntBuffer's or FloatBuffer's memory, which a view of a direct
// ByteBuffer may hold in either byte order. The Java side passes exactly one of the two, with the
// first element and the room in elements from there (to the buffer's limit or the array's end).
// A buffer that has neither an array nor memory the VM hands out (a view of a heap ByteBuffer, or,
// where the CPU needs aligned ints, a view of a direct one at an odd byte) is written through its
// own absolute put, one element at a time: slower, but it takes any buffer.
//
// Only whole results are written, as many as fit, so a caller whose room is too small sees the
// full count and can grow it. The array is written with Set<Type>ArrayRegion, which copies under
// the VM's own checks and pins nothing, after the detection has run: no critical region spans it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <jni.h>
#include <opencv2/core.hpp>

#include "jni_errors.h"

namespace vistaloom {

template <class Element>
class JavaResults {
  static_assert(std::is_same<Element, jint>::value || std::is_same<Element, jfloat>::value,
                "results are ints or floats");
  using Array =
      typename std::conditional<std::is_same<Element, jint>::value, jintArray, jfloatArray>::type;

 public:
  // Checks everything that needs the VM, before any detection runs. Throws NullArgumentError when
  // both destinations are null and std::invalid_argument when the region does not lie inside.
  JavaResults(JNIEnv* jenv, jobject buffer, Array array, jint start, jint room, bool swap_bytes)
      : jenv_(jenv), array_(array), swap_bytes_(swap_bytes) {
    if (buffer == nullptr && array == nullptr) throw NullArgumentError("dst is null");
    if (start < 0) {
      throw std::invalid_argument("offset must not be negative, got " + std::to_string(start));
    }
    if (room < 0) {
      throw std::invalid_argument("dst: room must not be negative, got " + std::to_string(room));
    }
    std::int64_t available = std::int64_t{start} + room;
    if (array == nullptr) {
      data_ = static_cast<std::uint8_t*>(jenv->GetDirectBufferAddress(buffer));
      if (data_ != nullptr) {
        available = jenv->GetDirectBufferCapacity(buffer);
        data_ += static_cast<std::size_t>(start) * sizeof(Element);
      } else {
        // Bounds are the buffer's own business here: put throws for an index past its limit.
        buffer_ = buffer;
        put_ = putMethod(jenv, buffer);
      }
    } else {
      available = jenv->GetArrayLength(array);
    }
    if (std::int64_t{start} + room > available) {
      throw std::invalid_argument("dst: elements " + std::to_string(start) + " to " +
                                  std::to_string(std::int64_t{start} + room) + " but only " +
                                  std::to_string(available) + " are there");
    }
    start_ = start;
    room_ = static_cast<std::size_t>(room);
  }

  JavaResults(const JavaResults&) = delete;
  JavaResults& operator=(const JavaResults&) = delete;

  // Writes the first results that fit whole, in order, and returns how many there are in all.
  template <int kPerResult>
  jint write(const std::vector<cv::Vec<Element, kPerResult>>& results) {
    const std::size_t whole = std::min(results.size(), room_ / kPerResult);
    const std::size_t count = whole * kPerResult;
    const Element* values = whole == 0 ? nullptr : results.front().val;
    if (count > 0) writeValues(values, count);
    return static_cast<jint>(results.size());
  }

 private:
  void writeValues(const Element* values, std::size_t count) {
    if (put_ != nullptr) {
      for (std::size_t i = 0; i < count; ++i) {
        jvalue arguments[2];
        arguments[0].i = start_ + static_cast<jint>(i);
        setValue(arguments[1], values[i]);
        const jobject same = jenv_->CallObjectMethodA(buffer_, put_, arguments);
        if (jenv_->ExceptionCheck()) throw JavaExceptionPending();
        jenv_->DeleteLocalRef(same);
      }
      return;
    }
    if (array_ != nullptr) {
      setRegion(values, static_cast<jsize>(count));
      if (jenv_->ExceptionCheck()) throw JavaExceptionPending();
      return;
    }
    if (!swap_bytes_) {
      std::memcpy(data_, values, count * sizeof(Element));
      return;
    }
    for (std::size_t i = 0; i < count; ++i) {
      std::uint8_t bytes[sizeof(Element)];
      std::memcpy(bytes, &values[i], sizeof(Element));
      for (std::size_t b = 0; b < sizeof(Element); ++b) {
        data_[i * sizeof(Element) + b] = bytes[sizeof(Element) - 1 - b];
      }
    }
  }

  // The buffer's absolute put(int index, value), which returns the buffer.
  static jmethodID putMethod(JNIEnv* jenv, jobject buffer) {
    const jclass type = jenv->GetObjectClass(buffer);
    const jmethodID put = std::is_same<Element, jint>::value
                              ? jenv->GetMethodID(type, "put", "(II)Ljava/nio/IntBuffer;")
                              : jenv->GetMethodID(type, "put", "(IF)Ljava/nio/FloatBuffer;");
    jenv->DeleteLocalRef(type);
    if (put == nullptr) throw JavaExceptionPending();
    return put;
  }

  static void setValue(jvalue& value, jint element) { value.i = element; }
  static void setValue(jvalue& value, jfloat element) { value.f = element; }

  void setRegion(const Element* values, jsize count) {
    if constexpr (std::is_same<Element, jint>::value) {
      jenv_->SetIntArrayRegion(array_, start_, count, values);
    } else {
      jenv_->SetFloatArrayRegion(array_, start_, count, values);
    }
  }

  JNIEnv* jenv_;
  Array array_;
  bool swap_bytes_;
  std::uint8_t* data_ = nullptr;
  jobject buffer_ = nullptr;
  jmethodID put_ = nullptr;
  jint start_ = 0;
  std::size_t room_ = 0;
};

}  // namespace vistaloom
