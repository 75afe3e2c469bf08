// What a Java array can hold, for native code that hands one back or takes in a frame that must
// fit one. Needs no JNI header, so that code without the VM's headers can check against it.
#pragma once

#include <cstdint>

namespace vistaloom {

// A Java array's length is a jsize, a signed 32-bit int: at most this many bytes in a byte[].
constexpr std::uint64_t kMaxJavaArrayBytes = 2147483647;

}  // namespace vistaloom
