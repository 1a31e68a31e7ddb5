// Tests of the parallel runner: results in index order whatever order the threads finish in.
#include "platform/parallel_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace platform {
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

// Records the order the files start in. With several threads the first file waits until file
// `awaited` has started, so that file cannot be taken by the first file's thread after it.
class StartOrder {
 public:
  StartOrder(size_t awaited, unsigned threads) : awaited_(awaited), threads_(threads) {}

  FileTask task() {
    return [this](size_t index, std::ostream& out, std::ostream&) {
      std::unique_lock<std::mutex> lock(mutex_);
      started_.push_back(index);
      someStarted_.notify_all();
      if (threads_ > 1 && index == 0)
        someStarted_.wait(lock, [&] { return positionOf(awaited_) < started_.size(); });
      out << index << " ";
      return true;
    };
  }
  const std::vector<size_t>& started() const { return started_; }
  size_t positionOf(size_t index) const {
    return std::find(started_.begin(), started_.end(), index) - started_.begin();
  }

 private:
  const size_t awaited_;
  const unsigned threads_;
  std::mutex mutex_;
  std::condition_variable someStarted_;
  std::vector<size_t> started_;
};

// What the tasks of StartOrder print for `count` files.
std::string indexesBelow(size_t count) {
  std::string indexes;
  for (size_t i = 0; i < count; ++i)
    indexes += std::to_string(i) + " ";
  return indexes;
}

// A large file at the end starts before its turn, while the first file is still running; the
// reports come out in index order all the same. One thread takes the files in order.
TEST(ParallelRunner, StartsALargeLastFileEarly) {
  std::vector<int64_t> sizes(10, 1);
  sizes.back() = 100;
  for (unsigned threads : {1u, 2u}) {
    StartOrder order(9, threads);
    std::ostringstream out, err;
    EXPECT_TRUE(runInOrder(sizes.size(), threads, order.task(), out, err, sizes)) << threads;
    EXPECT_EQ(out.str(), indexesBelow(sizes.size())) << threads;
    const std::vector<size_t>& started = order.started();
    ASSERT_EQ(started.size(), sizes.size()) << threads;
    if (threads > 1) {
      EXPECT_LE(order.positionOf(9), 1u) << started[0] << " " << started[1];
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
  StartOrder order(30, 2);
  std::ostringstream out, err;
  EXPECT_TRUE(runInOrder(sizes.size(), 2, order.task(), out, err, sizes));
  EXPECT_EQ(out.str(), indexesBelow(sizes.size()));
  ASSERT_EQ(order.started().size(), sizes.size());
  EXPECT_EQ(order.positionOf(30), 21u);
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

// A reader slower than the tasks: the files wait for the printing rather than pile up in
// buffers, so the memory held does not grow with the number of files.
TEST(ParallelRunner, TakesFilesOnlyAFewAheadOfTheSlowPrinting) {
  class SlowLines : public std::streambuf {
   public:
    std::atomic<size_t> lines{0};

   protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
      std::this_thread::sleep_for(std::chrono::microseconds(20));
      lines += static_cast<size_t>(std::count(bytes, bytes + count, '\n'));
      return count;
    }
  };
  constexpr size_t kManyFiles = 2000;
  const std::string report(32 << 10, 'x');
  SlowLines printed;
  std::ostream out(&printed);
  std::atomic<size_t> mostAhead{0};
  const FileTask task = [&](size_t index, std::ostream& fileOut, std::ostream&) {
    const size_t ahead = index - std::min(index, printed.lines.load());
    for (size_t most = mostAhead; ahead > most && !mostAhead.compare_exchange_weak(most, ahead);) {
    }
    fileOut << report << "\n";
    return true;
  };
  std::ostringstream err;
  EXPECT_TRUE(runInOrder(kManyFiles, 4, task, out, err));
  EXPECT_EQ(printed.lines, kManyFiles);
  // Unbounded, the tasks would all be done before the printing got far.
  EXPECT_LT(mostAhead, kManyFiles / 2);
}

}  // namespace
}  // namespace platform
