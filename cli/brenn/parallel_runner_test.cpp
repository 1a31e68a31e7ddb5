// Tests of the parallel runner: results in index order whatever order the threads finish in.
#include "cli/brenn/parallel_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace brenn::cli {
namespace {

constexpr size_t kFiles = 40;

// Each task writes its index to both streams; the first one waits until the last has finished,
// so with several threads the slots fill out of order.
TEST(ParallelRunner, PrintsInIndexOrderAndCountsFailures) {
  for (unsigned threads : {1u, 2u, 8u, 64u}) {
    std::atomic<bool> lastDone{false};
    const FileTask task = [&](size_t index, std::ostream& out, std::ostream& err) {
      while (threads > 1 && index == 0 && !lastDone)
        std::this_thread::yield();
      out << "out " << index << "\n";
      err << "err " << index << "\n";
      if (index == kFiles - 1)
        lastDone = true;
      return index % 7 != 3;
    };
    std::ostringstream out, err;
    std::string expectedOut, expectedErr;
    for (size_t i = 0; i < kFiles; ++i) {
      expectedOut += "out " + std::to_string(i) + "\n";
      expectedErr += "err " + std::to_string(i) + "\n";
    }
    EXPECT_FALSE(runInOrder(kFiles, threads, task, out, err)) << threads;
    EXPECT_EQ(out.str(), expectedOut) << threads;
    EXPECT_EQ(err.str(), expectedErr) << threads;
  }
}

TEST(ParallelRunner, ATaskThatThrowsFailsOnlyItsFile) {
  const FileTask task = [](size_t index, std::ostream& out, std::ostream&) -> bool {
    if (index == 1)
      throw std::runtime_error("out of memory");
    out << index;
    return true;
  };
  std::ostringstream out, err;
  EXPECT_FALSE(runInOrder(3, 3, task, out, err));
  EXPECT_EQ(out.str(), "02");
  EXPECT_EQ(err.str(), "brenn: out of memory\n");
  EXPECT_TRUE(runInOrder(0, 4, task, out, err));
}

}  // namespace
}  // namespace brenn::cli
