// The frame pool's probe points for the Java tests (see probe_points.h): stops the intake of one
// frame halfway, so that a test can see what the VM and the other frames do meanwhile. The pool's
// library finds the probe function only if this library is loaded before it, so the tests that
// use it run in a VM of their own with this library preloaded (tests/java/CMakeLists.txt).
#include <memory>

#include <jni.h>

#include "probe_points.h"

namespace {

std::unique_ptr<probe_points::Hold> hold;

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_testing_PoolHold_holdIntake(JNIEnv*, jclass,
                                                                              jint index) {
  hold = std::make_unique<probe_points::Hold>(probe_points::ProbePoint::intakeWriting, index);
}

JNIEXPORT jboolean JNICALL Java_com_kestrin_vistaloom_testing_PoolHold_reached(JNIEnv*, jclass) {
  return hold != nullptr && hold->reached() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_testing_PoolHold_release(JNIEnv*, jclass) {
  hold.reset();
}

}  // extern "C"
