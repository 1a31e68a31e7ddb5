// Worker threads take the next file index from a shared counter and leave the texts they wrote
// in that file's slot; the calling thread prints the slots in order and frees each one.
#include "cli/brenn/parallel_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace brenn::cli {
namespace {

struct Outcome {
  std::string out;
  std::string err;
  bool parsed = false;
};

class OrderedRun {
 public:
  OrderedRun(size_t count, const FileTask& task) : task_(task), slots_(count) {}

  /// Analyses files until none is left.
  void work();
  /// Prints every file's texts in order; true when every file was parsed.
  bool deliver(std::ostream& out, std::ostream& err);

 private:
  Outcome analyse(size_t index);

  const FileTask& task_;
  std::atomic<size_t> next_{0};
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::optional<Outcome>> slots_;
};

Outcome OrderedRun::analyse(size_t index) {
  std::ostringstream out, err;
  Outcome outcome;
  try {
    outcome.parsed = task_(index, out, err);
  } catch (const std::exception& e) {
    // An exception must not end the thread, which would end the program.
    err << "brenn: " << e.what() << "\n";
  }
  outcome.out = std::move(out).str();
  outcome.err = std::move(err).str();
  return outcome;
}

void OrderedRun::work() {
  for (size_t index = next_++; index < slots_.size(); index = next_++) {
    Outcome outcome = analyse(index);
    std::lock_guard<std::mutex> lock(mutex_);
    slots_[index] = std::move(outcome);
    done_.notify_all();
  }
}

bool OrderedRun::deliver(std::ostream& out, std::ostream& err) {
  bool allParsed = true;
  for (std::optional<Outcome>& slot : slots_) {
    Outcome outcome;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      done_.wait(lock, [&slot] { return slot.has_value(); });
      outcome = std::move(*slot);
      slot.reset();
    }
    err << outcome.err;
    out << outcome.out;
    allParsed = outcome.parsed && allParsed;
  }
  return allParsed;
}

}  // namespace

bool runInOrder(size_t count, unsigned threads, const FileTask& task, std::ostream& out,
                std::ostream& err) {
  threads = static_cast<unsigned>(std::min<size_t>(threads, count));
  if (threads <= 1) {
    bool allParsed = true;
    for (size_t index = 0; index < count; ++index)
      allParsed = task(index, out, err) && allParsed;
    return allParsed;
  }
  OrderedRun run(count, task);
  std::vector<std::thread> workers;
  try {
    for (unsigned i = 0; i < threads; ++i)
      workers.emplace_back([&run] { run.work(); });
  } catch (const std::system_error&) {
    // Fewer threads than asked for still get through every file; with none, this one does.
    if (workers.empty())
      run.work();
  }
  const bool allParsed = run.deliver(out, err);
  for (std::thread& worker : workers)
    worker.join();
  return allParsed;
}

unsigned defaultJobs() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace brenn::cli
