// Tests of the unordered parallel loop: every index once, whatever the threads.
#include "platform/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace platform {
namespace {

TEST(ParallelFor, CallsEveryIndexOnce) {
  for (unsigned threads : {1u, 4u, 64u}) {
    for (size_t count : {size_t{0}, size_t{1}, size_t{1000}}) {
      std::vector<std::atomic<int>> calls(count);
      forEachIndex(count, threads, [&](size_t index) { ++calls[index]; });
      for (size_t index = 0; index < count; ++index)
        EXPECT_EQ(calls[index], 1) << "threads " << threads << ", index " << index;
    }
  }
}

}  // namespace
}  // namespace platform
