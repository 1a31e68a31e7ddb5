// Tests of the parallel runner: results in index order whatever order the threads finish in.
#include "cli/brenn/parallel_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

// A large file at the end starts before its turn, while the first file is still running; the
// reports come out in index order all the same. One thread takes the files in order.
TEST(ParallelRunner, StartsALargeLastFileEarly) {
  std::vector<int64_t> sizes(10, 1);
  sizes.back() = 100;
  for (unsigned threads : {1u, 2u}) {
    std::mutex mutex;
    std::condition_variable lastStarted;
    std::vector<size_t> started;
    const FileTask task = [&](size_t index, std::ostream& out, std::ostream&) {
      std::unique_lock<std::mutex> lock(mutex);
      started.push_back(index);
      lastStarted.notify_all();
      if (threads > 1 && index == 0) {
        lastStarted.wait(
            lock, [&] { return std::find(started.begin(), started.end(), 9) != started.end(); });
      }
      out << index;
      return true;
    };
    std::ostringstream out, err;
    EXPECT_TRUE(runInOrder(sizes.size(), threads, task, out, err, sizes)) << threads;
    EXPECT_EQ(out.str(), "0123456789") << threads;
    ASSERT_EQ(started.size(), sizes.size()) << threads;
    if (threads > 1) {
      EXPECT_TRUE(started[0] == 9 || started[1] == 9) << started[0] << " " << started[1];
    } else {
      EXPECT_TRUE(std::is_sorted(started.begin(), started.end()));
    }
  }
}

// A large file in the middle starts once the files before it left to take are fewer bytes than
// the threads analyse in its time: here 5 bytes on 2 threads, once fewer than 10 are left. The
// first file waits for it, so the other thread takes every file until then.
TEST(ParallelRunner, StartsALargeFileOfTheMiddleAsItsTurnDrawsNear) {
  std::vector<int64_t> sizes(60, 1);
  sizes[30] = 5;
  std::mutex mutex;
  std::condition_variable largeStarted;
  std::vector<size_t> started;
  const FileTask task = [&](size_t index, std::ostream& out, std::ostream&) {
    std::unique_lock<std::mutex> lock(mutex);
    started.push_back(index);
    largeStarted.notify_all();
    if (index == 0) {
      largeStarted.wait(
          lock, [&] { return std::find(started.begin(), started.end(), 30) != started.end(); });
    }
    out << index << " ";
    return true;
  };
  std::ostringstream out, err;
  std::string expected;
  for (size_t i = 0; i < sizes.size(); ++i)
    expected += std::to_string(i) + " ";
  EXPECT_TRUE(runInOrder(sizes.size(), 2, task, out, err, sizes));
  EXPECT_EQ(out.str(), expected);
  ASSERT_EQ(started.size(), sizes.size());
  EXPECT_EQ(std::find(started.begin(), started.end(), 30) - started.begin(), 21);
}

// The hook for the end of the files is called once whatever the threads, and with no files too.
TEST(ParallelRunner, TellsOnceWhenNoFileIsLeftToTake) {
  const FileTask task = [](size_t, std::ostream&, std::ostream&) { return true; };
  for (unsigned threads : {1u, 8u}) {
    for (size_t count : {size_t{0}, kFiles}) {
      std::atomic<int> calls{0};
      std::ostringstream out, err;
      EXPECT_TRUE(runInOrder(count, threads, task, out, err, {}, [&] { ++calls; }));
      EXPECT_EQ(calls, 1) << threads << " threads, " << count << " files";
    }
  }
}

}  // namespace
}  // namespace brenn::cli
