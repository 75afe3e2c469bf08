// Bytes that Java hands to native code, or that native code writes back: the memory of a direct
// ByteBuffer, or a region of a byte[] (what a heap ByteBuffer wraps). The Java side passes exactly
// one of the two together with the region's start and length (see the ByteRange class on the Java
// side), so that a direct and a heap buffer reach the same C++ code as one pointer and one size.
//
// A byte[] is pinned with GetPrimitiveArrayCritical, which on HotSpot and ART hands out the array's
// own memory without a copy. Between pinning and unpinning no other JNI function may be called and
// the thread must not wait for anything the VM might need. So the constructor does every check that
// needs the VM (array lengths, buffer capacities) and pins nothing; pin() comes once every range of
// the call has been constructed, and the destructor unpins, also while an exception unwinds, before
// guardJni turns that exception into a Java one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

#include <jni.h>

#include "jni_errors.h"

namespace vistaloom {

class JavaBytes {
 public:
  enum class Access { read, write };

  // `what` names the argument in error messages. Throws NullArgumentError when both sources are
  // null and std::invalid_argument when the region does not lie inside the buffer or array.
  JavaBytes(JNIEnv* jenv, jobject direct, jbyteArray array, jint offset, jint length, Access access,
            const char* what)
      : jenv_(jenv), array_(array), access_(access), size_(0) {
    if (direct == nullptr && array == nullptr) {
      throw NullArgumentError(std::string(what) + " is null");
    }
    if (offset < 0 || length < 0) {
      throw std::invalid_argument(std::string(what) + ": offset " + std::to_string(offset) +
                                  " and length " + std::to_string(length) +
                                  " must not be negative");
    }
    const std::int64_t end = std::int64_t{offset} + length;
    if (direct != nullptr) {
      array_ = nullptr;
      void* address = jenv->GetDirectBufferAddress(direct);
      const jlong capacity = jenv->GetDirectBufferCapacity(direct);
      if (address == nullptr || capacity < 0) {
        throw std::invalid_argument(std::string(what) + " is not a direct buffer");
      }
      checkInside(end, capacity, what);
      data_ = static_cast<std::uint8_t*>(address) + offset;
    } else {
      checkInside(end, jenv->GetArrayLength(array), what);
    }
    offset_ = static_cast<std::size_t>(offset);
    size_ = static_cast<std::size_t>(length);
  }

  // Makes data() valid. For a byte[], nothing after this may call into the VM until the destructor;
  // pinning several ranges in a row is allowed.
  void pin() {
    if (array_ == nullptr || base_ != nullptr) return;
    auto* elements = static_cast<std::uint8_t*>(jenv_->GetPrimitiveArrayCritical(array_, nullptr));
    if (elements == nullptr) throw std::bad_alloc();
    base_ = elements;
    data_ = elements + offset_;
  }

  ~JavaBytes() {
    // A read leaves the array as it was; JNI_ABORT skips writing back a copy the VM may have made.
    if (array_ != nullptr && base_ != nullptr) {
      jenv_->ReleasePrimitiveArrayCritical(array_, base_, access_ == Access::read ? JNI_ABORT : 0);
    }
  }

  JavaBytes(const JavaBytes&) = delete;
  JavaBytes& operator=(const JavaBytes&) = delete;

  // Valid after pin(); a direct buffer's memory is valid from the start.
  std::uint8_t* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }

 private:
  static void checkInside(std::int64_t end, std::int64_t available, const char* what) {
    if (end > available) {
      throw std::invalid_argument(std::string(what) + ": region ends at byte " +
                                  std::to_string(end) + " but only " + std::to_string(available) +
                                  " are there");
    }
  }

  JNIEnv* jenv_;
  jbyteArray array_;
  Access access_;
  std::uint8_t* data_ = nullptr;
  void* base_ = nullptr;
  std::size_t offset_ = 0;
  std::size_t size_;
};

}  // namespace vistaloom
