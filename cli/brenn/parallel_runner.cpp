// Worker threads take the next file index from a shared counter, after the few large files near
// the end that are started early. The file whose turn it is to be printed (the head) writes
// straight into the output streams; every later file writes into buffers of its own, printed
// when the head reaches it. A file whose buffers grow past kBufferedBytes (an early one past
// kEarlyBufferedBytes) waits for its turn, so the memory held does not grow with the reports'
// length.
#include "cli/brenn/parallel_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "cli/brenn/parallel_for.h"

namespace brenn::cli {
namespace {

constexpr size_t kBufferedBytes = 1 << 20;
// An early file's report waits for many others: it is kept whole up to this size, and only files
// of at most half of it start early (a report is about as long as its module, and one longer
// only makes its thread wait for the turn).
constexpr size_t kEarlyBufferedBytes = 4 << 20;
// Only a file this many times the average size is worth starting early.
constexpr int64_t kEarlyAverages = 4;

enum Stream { kOut, kErr };

// What one file wrote before its turn. Its worker owns it until `done` is set under the lock;
// from then on the thread that prints the files in order does.
struct Slot {
  std::string buffered[2];
  bool done = false;
  bool parsed = false;
  bool early = false;
  // Set by the worker that takes the file, whichever way it comes to it.
  std::atomic<bool> taken{false};
};

// The files whose analysis would outlast the work after them spread over the threads, largest
// first: started in their turn, they would be the last ones running, each on a thread alone.
std::vector<size_t> earlyFiles(const std::vector<int64_t>& sizes, unsigned threads) {
  int64_t total = 0;
  for (int64_t size : sizes)
    total += std::max<int64_t>(size, 0);
  std::vector<size_t> early;
  if (threads < 2 || sizes.empty())
    return early;
  const int64_t large = kEarlyAverages * total / static_cast<int64_t>(sizes.size());
  int64_t after = 0;
  for (size_t i = sizes.size(); i-- > 0;) {
    const int64_t size = sizes[i];
    if (size >= large && size * threads > after && size <= int64_t{kEarlyBufferedBytes / 2})
      early.push_back(i);
    after += std::max<int64_t>(size, 0);
  }
  std::sort(early.begin(), early.end(),
            [&](size_t a, size_t b) { return sizes[a] != sizes[b] ? sizes[a] > sizes[b] : a < b; });
  return early;
}

class OrderedRun {
 public:
  OrderedRun(size_t count, const FileTask& task, std::ostream& out, std::ostream& err,
             std::vector<size_t> early, const std::function<void()>& allTaken)
      : task_(task),
        streams_{&out, &err},
        slots_(count),
        early_(std::move(early)),
        allTaken_(allTaken) {
    for (size_t index : early_)
      slots_[index].early = true;
  }

  /// Analyses files until none is left.
  void work();
  /// Writes for file `index`; false once the output has failed.
  bool write(size_t index, Stream stream, const char* bytes, size_t count);
  /// True when every file was parsed and all the output was written.
  bool succeeded() const { return allParsed_ && !outputFailed_; }

 private:
  /// The next file no worker has taken; the count when there is none.
  size_t take();
  bool analyse(size_t index);
  /// Adds the bytes to the file's buffers; false, keeping nothing, when the buffers would
  /// grow past kBufferedBytes (kEarlyBufferedBytes for an early file) or the memory for them is
  /// not there.
  bool keep(Slot& slot, Stream stream, const char* bytes, size_t count);
  void finish(size_t index, bool parsed);
  /// Prints the files from the head on that are done, and passes the turn to the first one that
  /// is not.
  void advance();
  void printBuffered(Slot& slot);
  /// Frees the buffers of the files in `finished` that the head has passed, and keeps the
  /// others in the list.
  void release(std::vector<size_t>& finished);
  void print(Stream stream, const char* bytes, size_t count);

  const FileTask& task_;
  std::ostream* const streams_[2];
  std::vector<Slot> slots_;
  const std::vector<size_t> early_;
  const std::function<void()>& allTaken_;
  std::once_flag allTakenCalled_;
  std::atomic<size_t> next_{0};
  std::atomic<size_t> head_{0};
  std::atomic<bool> outputFailed_{false};
  std::mutex mutex_;
  std::condition_variable turn_;
  bool allParsed_ = true;
  // Under the lock: the workers started, the next early file, and the early files taken but
  // not finished.
  size_t workers_ = 0;
  size_t nextEarly_ = 0;
  size_t earlyTaken_ = 0;
};

// One file's out or err, handing every write to the run.
class SlotBuffer : public std::streambuf {
 public:
  SlotBuffer(OrderedRun& run, size_t index, Stream stream)
      : run_(run), index_(index), stream_(stream) {}

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    return run_.write(index_, stream_, bytes, static_cast<size_t>(count)) ? count : 0;
  }
  int_type overflow(int_type byte) override {
    if (traits_type::eq_int_type(byte, traits_type::eof()))
      return traits_type::not_eof(byte);
    const char c = traits_type::to_char_type(byte);
    return xsputn(&c, 1) == 1 ? byte : traits_type::eof();
  }

 private:
  OrderedRun& run_;
  const size_t index_;
  const Stream stream_;
};

// Out of memory for the list, the file's buffers are freed with the run instead.
void keepToRelease(std::vector<size_t>& finished, size_t index) {
  try {
    finished.push_back(index);
  } catch (const std::bad_alloc&) {
  }
}

bool OrderedRun::analyse(size_t index) {
  SlotBuffer outBuffer(*this, index, kOut), errBuffer(*this, index, kErr);
  std::ostream out(&outBuffer), err(&errBuffer);
  try {
    return task_(index, out, err);
  } catch (const std::exception& e) {
    // An exception must not end the thread, which would end the program.
    err << "brenn: " << e.what() << "\n";
    return false;
  }
}

size_t OrderedRun::take() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // One worker at least stays on the files in their order, so the head is always taken and
    // the turn moves even while every early file waits for its own.
    while (nextEarly_ < early_.size() && earlyTaken_ + 1 < workers_) {
      const size_t index = early_[nextEarly_++];
      if (!slots_[index].taken.exchange(true)) {
        ++earlyTaken_;
        return index;
      }
    }
  }
  for (size_t index = next_++; index < slots_.size(); index = next_++) {
    if (!slots_[index].taken.exchange(true))
      return index;
  }
  return slots_.size();
}

void OrderedRun::work() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++workers_;
  }
  // This worker's files whose buffers it has still to free.
  std::vector<size_t> finished;
  for (size_t index = take(); index < slots_.size(); index = take()) {
    // Once the output has failed the files are only passed through, so the turn still moves.
    finish(index, !outputFailed_ && analyse(index));
    keepToRelease(finished, index);
    release(finished);
  }
  if (allTaken_)
    std::call_once(allTakenCalled_, allTaken_);
  // This worker's last files are printed after it runs out of files to take: it frees their
  // buffers once they are, rather than leave all of them to one thread at the end.
  {
    std::unique_lock<std::mutex> lock(mutex_);
    turn_.wait(lock, [&] { return head_ == slots_.size(); });
  }
  release(finished);
}

bool OrderedRun::write(size_t index, Stream stream, const char* bytes, size_t count) {
  Slot& slot = slots_[index];
  if (head_ != index) {
    if (keep(slot, stream, bytes, count))
      return !outputFailed_;
    std::unique_lock<std::mutex> lock(mutex_);
    turn_.wait(lock, [&] { return head_ == index; });
  }
  printBuffered(slot);
  print(stream, bytes, count);
  return !outputFailed_;
}

bool OrderedRun::keep(Slot& slot, Stream stream, const char* bytes, size_t count) {
  const size_t most = slot.early ? kEarlyBufferedBytes : kBufferedBytes;
  if (slot.buffered[kOut].size() + slot.buffered[kErr].size() + count > most)
    return false;
  try {
    slot.buffered[stream].append(bytes, count);
  } catch (const std::bad_alloc&) {
    // Out of memory the bytes can still go out in their turn, which needs none.
    return false;
  }
  return true;
}

void OrderedRun::finish(size_t index, bool parsed) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot& slot = slots_[index];
    slot.done = true;
    slot.parsed = parsed;
    earlyTaken_ -= slot.early ? 1 : 0;
    allParsed_ = parsed && allParsed_;
    if (head_ != index)
      return;
  }
  printBuffered(slots_[index]);
  advance();
}

void OrderedRun::advance() {
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    const size_t head = ++head_;
    if (head == slots_.size() || !slots_[head].done) {
      turn_.notify_all();
      return;
    }
    // The file finished before its turn came, so its worker left the printing to this thread.
    lock.unlock();
    printBuffered(slots_[head]);
  }
}

void OrderedRun::printBuffered(Slot& slot) {
  for (Stream stream : {kErr, kOut}) {
    std::string& buffered = slot.buffered[stream];
    if (buffered.empty())
      continue;
    print(stream, buffered.data(), buffered.size());
    // Emptied, not freed: the worker that filled the buffer frees it (release).
    buffered.clear();
  }
}

// A buffer goes back to the heap of the thread that allocated it at little cost; the thread that
// prints the files in turn, on which the whole run waits, would pay for every other thread's.
void OrderedRun::release(std::vector<size_t>& finished) {
  const size_t head = head_;
  size_t kept = 0;
  for (size_t index : finished) {
    if (index >= head) {
      finished[kept++] = index;
      continue;
    }
    for (std::string& buffered : slots_[index].buffered)
      std::string().swap(buffered);
  }
  finished.resize(kept);
}

void OrderedRun::print(Stream stream, const char* bytes, size_t count) {
  std::ostream& target = *streams_[stream];
  target.write(bytes, static_cast<std::streamsize>(count));
  if (stream == kOut && !target)
    outputFailed_ = true;
}

}  // namespace

bool runInOrder(size_t count, unsigned threads, const FileTask& task, std::ostream& out,
                std::ostream& err, const std::vector<int64_t>& sizes,
                const std::function<void()>& allTaken) {
  threads = static_cast<unsigned>(std::min<size_t>(threads, count));
  OrderedRun run(count, task, out, err,
                 sizes.size() == count ? earlyFiles(sizes, threads) : std::vector<size_t>(),
                 allTaken);
  runOnThreads(threads, [&run] { run.work(); });
  return run.succeeded();
}

unsigned defaultJobs() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace brenn::cli
