// The processor's instruction sets, asked of the compiler's run-time support once.
#include "analyzer/cpu_features.h"

namespace brenn {
namespace {

// The compiler's support reads cpuid and, for the wide registers, whether the operating system
// saves them on a thread switch (xgetbv), which cpuid alone does not tell.
#if defined(__x86_64__) || defined(__i386__)
CpuFeatures detect() {
  __builtin_cpu_init();
  CpuFeatures features;
  features.sse2 = __builtin_cpu_supports("sse2");
  features.avx2 = __builtin_cpu_supports("avx2");
  features.avx512f = __builtin_cpu_supports("avx512f");
  return features;
}
#else
CpuFeatures detect() { return CpuFeatures(); }
#endif

}  // namespace

const CpuFeatures& cpuFeatures() {
  static const CpuFeatures features = detect();
  return features;
}

}  // namespace brenn
