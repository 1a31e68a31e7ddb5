// The instruction sets this processor offers the vector code, found once per process.
#pragma once

namespace brenn {

/// What the processor and its operating system let a program use; all false off x86.
struct CpuFeatures {
  bool sse2 = false;
  bool avx2 = false;
  bool avx512f = false;
};

/// Found on the first call and never changed after, so any thread may ask.
const CpuFeatures& cpuFeatures();

}  // namespace brenn
