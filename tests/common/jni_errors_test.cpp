// The translation from C++ exceptions to Java exception classes, checked against a JNIEnv whose
// function table records what would have been thrown.
#include "jni_errors.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

struct Recorded {
  std::string class_name;
  std::string message;
  bool pending = false;
};
Recorded recorded;

jclass JNICALL findClass(JNIEnv*, const char* name) {
  recorded.class_name = name;
  return reinterpret_cast<jclass>(&recorded);
}
jint JNICALL throwNew(JNIEnv*, jclass, const char* message) {
  recorded.message = message;
  recorded.pending = true;
  return 0;
}
jboolean JNICALL exceptionCheck(JNIEnv*) { return recorded.pending ? JNI_TRUE : JNI_FALSE; }
void JNICALL deleteLocalRef(JNIEnv*, jobject) {}

class JniErrorsTest : public ::testing::Test {
 protected:
  JniErrorsTest() {
    std::memset(&functions, 0, sizeof functions);
    functions.FindClass = findClass;
    functions.ThrowNew = throwNew;
    functions.ExceptionCheck = exceptionCheck;
    functions.DeleteLocalRef = deleteLocalRef;
    env.functions = &functions;
    recorded = Recorded();
  }

  template <class Body>
  Recorded translate(Body body) {
    vistaloom::guardJni(&env, body);
    return recorded;
  }

  JNINativeInterface_ functions;
  JNIEnv env;
};

TEST_F(JniErrorsTest, MapsEachExceptionTypeToItsJavaClass) {
  struct Case {
    const char* expected_class;
    void (*raise)();
  };
  const Case cases[] = {
      {"java/lang/NullPointerException", [] { throw vistaloom::NullArgumentError("null"); }},
      {"java/lang/IllegalArgumentException", [] { throw std::invalid_argument("bad"); }},
      {"java/lang/OutOfMemoryError", [] { throw std::bad_alloc(); }},
      {"java/lang/OutOfMemoryError",
       [] { throw cv::Exception(cv::Error::StsNoMem, "no memory", "f", "file", 1); }},
      {"java/lang/RuntimeException", [] { throw std::runtime_error("other"); }},
      {"java/lang/RuntimeException", [] { throw 42; }},
  };
  for (const Case& c : cases) {
    recorded = Recorded();
    EXPECT_EQ(translate(c.raise).class_name, c.expected_class);
  }
}

// An error raised inside OpenCV's own library unwinds into our frame and keeps OpenCV's message.
TEST_F(JniErrorsTest, OpenCvErrorBecomesRuntimeExceptionWithItsMessage) {
  const Recorded r = translate([] {
    cv::Mat floats(8, 8, CV_32FC1, 0.5f), edges;
    cv::Canny(floats, edges, 10, 100);
  });
  EXPECT_EQ(r.class_name, "java/lang/RuntimeException");
  EXPECT_NE(r.message.find("OpenCV"), std::string::npos) << r.message;
}

TEST_F(JniErrorsTest, PendingJavaExceptionIsLeftAsItIs) {
  recorded.pending = true;
  recorded.class_name = "java/lang/ArrayIndexOutOfBoundsException";
  translate([] { throw vistaloom::JavaExceptionPending(); });
  EXPECT_EQ(recorded.class_name, "java/lang/ArrayIndexOutOfBoundsException");
  translate([] { throw std::runtime_error("second"); });
  EXPECT_EQ(recorded.class_name, "java/lang/ArrayIndexOutOfBoundsException");
}

TEST_F(JniErrorsTest, ReturnsResultOrFallback) {
  EXPECT_EQ(vistaloom::guardJni(&env, 0, [] { return 5; }), 5);
  EXPECT_EQ(vistaloom::guardJni(&env, -1, []() -> int { throw std::bad_alloc(); }), -1);
}

}  // namespace
