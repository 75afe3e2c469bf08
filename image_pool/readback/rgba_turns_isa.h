// Which instruction set this build of rgba_turns.cpp is for, set before any OpenCV header.
//
// OpenCV's universal intrinsics in an application's own code are SSE2 on x86 whatever the compiler
// targets: only OpenCV's own build compiles them for SSSE3 and SSE4.1, where splitting pixels into
// channels takes byte shuffles instead of a long series of unpacks. VISTALOOM_TURNS_SSE41 builds
// the turns as OpenCV builds its own dispatched code: the same macros, and a namespace of this
// file's own for the intrinsics' inline functions, so that they never mix with the SSE2 ones that
// other files use. The instruction set itself is given to the turns' functions alone (see
// rgba_turns.cpp), never to the inline functions of the headers before them.
#pragma once

#if defined(VISTALOOM_TURNS_SSE41)
#define CV_SSE3 1
#define CV_SSSE3 1
#define CV_SSE4_1 1
#define CV_CPU_OPTIMIZATION_HAL_NAMESPACE hal_vistaloom_sse41
#define CV_CPU_OPTIMIZATION_HAL_NAMESPACE_BEGIN namespace hal_vistaloom_sse41 {
#define CV_CPU_OPTIMIZATION_HAL_NAMESPACE_END }
#define VISTALOOM_TURNS_ISA sse41
#else
#define VISTALOOM_TURNS_ISA baseline
#endif
