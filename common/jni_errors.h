// No C++ exception may leave a JNI entry point: unwinding into the VM aborts the whole process.
// Every entry runs its body through guardJni, and the one mapping from C++ exception types to Java
// exception classes lives in rethrowAsJava.
#pragma once

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include <jni.h>
#include <opencv2/core.hpp>

namespace vistaloom {

// A zero handle or null array where an object is required; becomes java.lang.NullPointerException.
class NullArgumentError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Thrown after a JNI call has failed and left its own Java exception pending, which must reach Java
// unchanged.
class JavaExceptionPending : public std::exception {
 public:
  const char* what() const noexcept override { return "Java exception pending"; }
};

inline void throwJava(JNIEnv* jenv, const char* class_name, const char* message) noexcept {
  if (jenv->ExceptionCheck()) return;
  jclass cls = jenv->FindClass(class_name);
  // If even the class cannot be found, FindClass has left NoClassDefFoundError pending instead.
  if (cls != nullptr) {
    jenv->ThrowNew(cls, message);
    jenv->DeleteLocalRef(cls);
  }
}

// Call only from inside a catch block: translates the exception being handled.
inline void rethrowAsJava(JNIEnv* jenv) noexcept {
  try {
    throw;
  } catch (const JavaExceptionPending&) {
  } catch (const NullArgumentError& e) {
    throwJava(jenv, "java/lang/NullPointerException", e.what());
  } catch (const std::invalid_argument& e) {
    throwJava(jenv, "java/lang/IllegalArgumentException", e.what());
  } catch (const std::bad_alloc&) {
    throwJava(jenv, "java/lang/OutOfMemoryError", "native allocation failed");
  } catch (const cv::Exception& e) {
    // OpenCV reports its own failed allocations as an error with this code.
    throwJava(
        jenv,
        e.code == cv::Error::StsNoMem ? "java/lang/OutOfMemoryError" : "java/lang/RuntimeException",
        e.what());
  } catch (const std::exception& e) {
    throwJava(jenv, "java/lang/RuntimeException", e.what());
  } catch (...) {
    throwJava(jenv, "java/lang/RuntimeException", "unknown native error");
  }
}

// Runs body and returns its result; if it throws, the matching Java exception is left pending and
// fallback is returned, which Java never sees.
template <class Result, class Body>
Result guardJni(JNIEnv* jenv, Result fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    rethrowAsJava(jenv);
    return fallback;
  }
}

template <class Body>
void guardJni(JNIEnv* jenv, Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    rethrowAsJava(jenv);
  }
}

}  // namespace vistaloom
