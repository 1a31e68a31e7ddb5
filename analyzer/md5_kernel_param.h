// Tests run once per MD5 kernel: the parameter, its name in the test's name, and the skip of a
// kernel the processor does not offer.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "analyzer/md5_lanes.h"

namespace brenn {

/// A suite whose tests run once for each kernel.
class EachMd5Kernel : public testing::TestWithParam<Md5Kernel> {
 protected:
  void SetUp() override {
    if (!md5KernelOffered(GetParam()))
      GTEST_SKIP() << "this processor does not offer the " << md5KernelName(GetParam())
                   << " kernel";
  }
};

/// "scalar", "sse2", ... after the test's name.
inline std::string kernelTestName(const testing::TestParamInfo<Md5Kernel>& info) {
  return std::string(md5KernelName(info.param));
}

}  // namespace brenn
