// The points between which an instruction counter counts: everything executed from start() to
// stop() is one measured call. Under callgrind (host builds with valgrind's headers) they switch
// its collection on and off and stop() writes one profile dump per call. Under qemu the project's
// counting plugin recognises the two functions by their symbol names when it translates them, so
// they must stay real, out-of-line functions of the executable that make no calls of their own.
#pragma once

extern "C" {

// Starts callgrind's instrumentation, which the counting run leaves off while the program sets up.
void vistaloom_count_instrument();
void vistaloom_count_start();
void vistaloom_count_stop(const char* label);

}  // extern "C"
