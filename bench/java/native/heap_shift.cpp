// Native side of the benchmarks' heap shift (BenchNative.shiftHeap): blocks held on the calling
// thread's heap between rounds, so that the buffers a detector allocates in the next round's calls
// land elsewhere in memory. Where they land can change a memory-bound detector's time for as long
// as they stay there (docs/performance.md), so a comparison that never moved them would rest on
// one draw of placements per side.
#include <cstdlib>
#include <new>
#include <vector>

#include <jni.h>

#include "jni_errors.h"

namespace {

// Below glibc's smallest threshold for mapping a block of its own, so that every block comes from
// the heap that the thread's other allocations come from.
constexpr std::size_t kBlockBytes = 64 * 1024;

std::vector<void*>& heldBlocks() {
  static std::vector<void*> blocks;
  return blocks;
}

}  // namespace

extern "C" JNIEXPORT void JNICALL
Java_com_kestrin_vistaloom_bench_BenchNative_shiftHeap(JNIEnv* jenv, jclass, jint blocks) {
  vistaloom::guardJni(jenv, [&] {
    std::vector<void*>& held = heldBlocks();
    for (void* block : held) std::free(block);
    held.clear();
    for (jint i = 0; i < blocks; ++i) {
      void* block = std::malloc(kBlockBytes);
      if (block == nullptr) throw std::bad_alloc();
      held.push_back(block);
    }
  });
}
