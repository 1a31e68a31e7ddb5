// The one updating status line of a long run on a terminal: files done of the total and the
// speed, redrawn in place on stderr and cleared before any other text reaches stderr.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <thread>

namespace brenn::cli {

class ProgressLine {
 public:
  /// Starts the line on `terminal`; it first shows once the run has taken a second.
  ProgressLine(std::ostream& terminal, size_t totalFiles);
  /// Stops the line and clears it.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  /// The stream for everything else the run writes to the terminal's stderr.
  std::ostream& err() { return err_; }
  /// Counts a finished file of `bytes`; called from any thread.
  void fileDone(uint64_t bytes) {
    bytes_ += bytes;
    ++files_;
  }

 private:
  // Forwards to the terminal, first clearing the status line if it shows.
  class ClearingBuffer : public std::streambuf {
   public:
    explicit ClearingBuffer(ProgressLine& line) : line_(line) {}

   protected:
    int overflow(int c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    ProgressLine& line_;
  };

  void tick();
  /// Removes the status line; the caller holds `mutex_`.
  void clear();

  std::streambuf& terminal_;
  const size_t totalFiles_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::atomic<size_t> files_{0};
  std::atomic<uint64_t> bytes_{0};
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  /// The length of the status line on show; 0 while none shows.
  size_t shownLength_ = 0;
  ClearingBuffer buffer_{*this};
  std::ostream err_{&buffer_};
  std::thread ticker_;
};

}  // namespace brenn::cli
