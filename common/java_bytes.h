// Bytes that Java hands to native code, or that native code writes back: the memory of a direct
// ByteBuffer, or a region of a byte[] (what a heap ByteBuffer wraps). The Java side passes exactly
// one of the two together with the region's start and length (ByteRanges.java splits a buffer so),
// so that a direct and a heap buffer reach the same C++ code as one range. Whether the range is
// there and lies inside its buffer or array is checked here and nowhere else.
//
// A direct buffer is read and written in place. A byte[] is never pinned: the VM's collector waits
// for as long as an array is held in a critical region, and with CheckJNI (on in every debuggable
// Android build) the VM hands out a copy of the whole array there and writes all of it back at the
// end, undoing what other threads wrote meanwhile to other parts of the array. Its bytes are moved
// with Get/SetByteArrayRegion instead, exactly the bytes asked for, wherever the caller wants them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <jni.h>

#include "jni_errors.h"

namespace vistaloom {

class JavaBytes {
 public:
  // `what` names the argument in error messages. Throws NullArgumentError when both sources are
  // null and std::invalid_argument when the offset or the length is negative or the region does
  // not lie inside the buffer or array. The offset's message is the one a Java caller that passed
  // it reads.
  JavaBytes(JNIEnv* jenv, jobject direct, jbyteArray array, jint offset, jint length,
            const char* what)
      : jenv_(jenv), array_(direct != nullptr ? nullptr : array) {
    if (direct == nullptr && array == nullptr) {
      throw NullArgumentError(std::string(what) + " is null");
    }
    if (offset < 0) {
      throw std::invalid_argument("offset must not be negative, got " + std::to_string(offset));
    }
    if (length < 0) {
      throw std::invalid_argument(std::string(what) + ": length must not be negative, got " +
                                  std::to_string(length));
    }
    const std::int64_t end = std::int64_t{offset} + length;
    if (direct != nullptr) {
      void* address = jenv->GetDirectBufferAddress(direct);
      const jlong capacity = jenv->GetDirectBufferCapacity(direct);
      // An empty buffer (a mapping of an empty file, say) may have no address: it is a range of
      // no bytes like any other, for the size checks to refuse.
      if (capacity < 0 || (address == nullptr && capacity > 0)) {
        throw std::invalid_argument(std::string(what) + " is not a direct buffer");
      }
      checkInside(end, capacity, what);
      memory_ = address != nullptr ? static_cast<std::uint8_t*>(address) + offset : &no_bytes_;
    } else {
      checkInside(end, jenv->GetArrayLength(array), what);
    }
    start_ = static_cast<std::size_t>(offset);
    size_ = static_cast<std::size_t>(length);
  }

  // Every byte of a byte[].
  JavaBytes(JNIEnv* jenv, jbyteArray array, const char* what)
      : JavaBytes(jenv, nullptr, array, 0, lengthOf(jenv, array), what) {}

  JavaBytes(const JavaBytes&) = delete;
  JavaBytes& operator=(const JavaBytes&) = delete;

  // The direct buffer's memory from the region's first byte on, or null for a byte[].
  std::uint8_t* memory() const noexcept { return memory_; }
  // Where the region starts in its buffer or array, and its length.
  std::size_t start() const noexcept { return start_; }
  std::size_t size() const noexcept { return size_; }

  // Whether both are regions of one byte[], and so share its bytes.
  bool sameArrayAs(const JavaBytes& other) const {
    return array_ != nullptr && other.array_ != nullptr &&
           jenv_->IsSameObject(array_, other.array_) == JNI_TRUE;
  }

  // For a byte[]: copies `length` bytes from or to the array, `at` counted from the array's first
  // byte. The caller keeps to the array; a failure leaves its Java exception pending.
  void read(std::size_t at, std::size_t length, std::uint8_t* dst) const {
    jenv_->GetByteArrayRegion(array_, static_cast<jsize>(at), static_cast<jsize>(length),
                              reinterpret_cast<jbyte*>(dst));
    if (jenv_->ExceptionCheck()) throw JavaExceptionPending();
  }
  void write(std::size_t at, const std::uint8_t* src, std::size_t length) const {
    jenv_->SetByteArrayRegion(array_, static_cast<jsize>(at), static_cast<jsize>(length),
                              reinterpret_cast<const jbyte*>(src));
    if (jenv_->ExceptionCheck()) throw JavaExceptionPending();
  }

 private:
  // A null array has no length; the constructor it is passed to refuses it.
  static jint lengthOf(JNIEnv* jenv, jbyteArray array) {
    return array == nullptr ? 0 : jenv->GetArrayLength(array);
  }

  static void checkInside(std::int64_t end, std::int64_t available, const char* what) {
    if (end > available) {
      throw std::invalid_argument(std::string(what) + ": region ends at byte " +
                                  std::to_string(end) + " but only " + std::to_string(available) +
                                  " are there");
    }
  }

  // Where an empty direct buffer without an address points: never read, never written.
  static inline std::uint8_t no_bytes_ = 0;

  JNIEnv* jenv_;
  jbyteArray array_;
  std::uint8_t* memory_ = nullptr;
  std::size_t start_ = 0;
  std::size_t size_ = 0;
};

}  // namespace vistaloom
