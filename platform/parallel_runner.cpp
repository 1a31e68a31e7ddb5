// Worker threads take the next file index from a shared counter, after the few large files near
// the end that are started early, and each large file in the middle as its turn draws near. The
// file whose turn it is to be printed (the head) writes
// straight into the output streams; every later file writes into buffers of its own, printed
// when the head reaches it. A file whose buffers grow past kBufferedBytes (an early one past
// kEarlyBufferedBytes) waits for its turn, so the memory held does not grow with the reports'
// length. Nor does it grow with their number: while the buffers of all files together hold more
// than kHeldBytes, a worker takes no new file before its turn, so that when the printing is
// slower than the tasks (reports much longer than their work, or a reader slow to take them) the
// files wait rather than pile up.
#include "platform/parallel_runner.h"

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

#include "platform/parallel_for.h"

namespace platform {
namespace {

constexpr size_t kBufferedBytes = 1 << 20;
// An early file's report waits for many others: it is kept whole up to this size, and only files
// of at most half of it start early (a report is about as long as its module, and one longer
// only makes its thread wait for the turn).
constexpr size_t kEarlyBufferedBytes = 4 << 20;
// Only a file this many times the average size is worth starting early.
constexpr int64_t kEarlyAverages = 4;
// Enough for the threads to go on past a slow file at the head, little beside the analysis's own
// memory.
constexpr size_t kHeldBytes = 16 << 20;

enum Stream { kOut, kErr };

// What one file wrote before its turn. Its worker owns it until `done` is set under the lock;
// from then on the thread that prints the files in order does.
struct Slot {
  std::string buffered[2];
  bool done = false;
  bool parsed = false;
  // Taken before its turn: its report may wait long for it, so it is kept up to
  // kEarlyBufferedBytes.
  bool early = false;
  // Set by the worker that takes the file, whichever way it comes to it.
  std::atomic<bool> taken{false};
};

// The files started before their turn, and what tells when.
struct LargeFiles {
  // Near the end, largest first: the files whose analysis would outlast the work after them,
  // started first. In their turn they would be the last ones running, each on a thread alone.
  std::vector<size_t> atStart;
  // The others, by the time they are due. Started in its turn, such a file would hold up the
  // printing of every file after it while the other threads fill buffers; it is due once the
  // files before it that no thread has taken yet are fewer bytes than the threads analyse while
  // it is analysed.
  std::vector<size_t> beforeTurn;
  // The bytes of the files before each index: the size of a file is the difference.
  std::vector<int64_t> bytesBefore;
};

LargeFiles largeFiles(const std::vector<int64_t>& sizes, unsigned threads) {
  LargeFiles files;
  if (threads < 2 || sizes.empty())
    return files;
  files.bytesBefore.resize(sizes.size() + 1);
  for (size_t i = 0; i < sizes.size(); ++i)
    files.bytesBefore[i + 1] = files.bytesBefore[i] + std::max<int64_t>(sizes[i], 0);
  const int64_t total = files.bytesBefore.back();
  const int64_t large = kEarlyAverages * total / static_cast<int64_t>(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const int64_t size = sizes[i];
    if (size < large || size > int64_t{kEarlyBufferedBytes / 2})
      continue;
    const int64_t after = total - files.bytesBefore[i + 1];
    (size * threads > after ? files.atStart : files.beforeTurn).push_back(i);
  }
  std::sort(files.atStart.begin(), files.atStart.end(),
            [&](size_t a, size_t b) { return sizes[a] != sizes[b] ? sizes[a] > sizes[b] : a < b; });
  const auto due = [&](size_t i) { return files.bytesBefore[i] - sizes[i] * threads; };
  std::stable_sort(files.beforeTurn.begin(), files.beforeTurn.end(),
                   [&](size_t a, size_t b) { return due(a) < due(b); });
  return files;
}

class OrderedRun {
 public:
  OrderedRun(size_t count, unsigned threads, const FileTask& task, std::ostream& out,
             std::ostream& err, LargeFiles large, const std::function<void()>& allTaken)
      : task_(task),
        streams_{&out, &err},
        slots_(count),
        threads_(threads),
        large_(std::move(large)),
        allTaken_(allTaken) {}

  /// Analyses files until none is left.
  void work();
  /// Writes for file `index`; false once the output has failed.
  bool write(size_t index, Stream stream, const char* bytes, size_t count);
  /// True when every file was parsed and all the output was written.
  bool succeeded() const { return allParsed_ && !outputFailed_; }

 private:
  /// The next file no worker has taken; the count when there is none.
  size_t take();
  /// Under the lock: the large file of the middle whose time has come, if one has; the count
  /// when none has.
  size_t takeBeforeTurn();
  /// Under the lock: counts file `index`, just taken before its turn, among the early ones, and
  /// returns it. A large file that a thread came to in its turn is not one: counted when it
  /// finishes, it would have let every thread leave the files in order.
  size_t takenEarly(size_t index) {
    slots_[index].early = true;
    ++earlyTaken_;
    return index;
  }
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
  const unsigned threads_;
  const LargeFiles large_;
  const std::function<void()>& allTaken_;
  std::once_flag allTakenCalled_;
  std::atomic<size_t> next_{0};
  std::atomic<size_t> head_{0};
  // The bytes in the buffers of files not yet printed.
  std::atomic<size_t> heldBytes_{0};
  std::atomic<bool> outputFailed_{false};
  std::mutex mutex_;
  std::condition_variable turn_;
  bool allParsed_ = true;
  // Under the lock: the workers started, the next early file of each list, and the early files
  // taken but not finished.
  size_t workers_ = 0;
  size_t nextAtStart_ = 0;
  size_t nextBeforeTurn_ = 0;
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
    while (nextAtStart_ < large_.atStart.size() && earlyTaken_ + 1 < workers_) {
      const size_t index = large_.atStart[nextAtStart_++];
      if (!slots_[index].taken.exchange(true))
        return takenEarly(index);
    }
    const size_t index = takeBeforeTurn();
    if (index < slots_.size())
      return index;
  }
  for (size_t index = next_++; index < slots_.size(); index = next_++) {
    if (slots_[index].taken.exchange(true))
      continue;
    // Every file between the head and this one is taken and none waits here once its turn
    // comes, so the head moves on and the buffers are printed.
    if (heldBytes_ > kHeldBytes && index != head_) {
      std::unique_lock<std::mutex> lock(mutex_);
      turn_.wait(lock, [&] { return heldBytes_ <= kHeldBytes || index == head_; });
    }
    return index;
  }
  return slots_.size();
}

size_t OrderedRun::takeBeforeTurn() {
  const std::vector<size_t>& files = large_.beforeTurn;
  const std::vector<int64_t>& bytesBefore = large_.bytesBefore;
  const size_t untaken = std::min(next_.load(), slots_.size());
  for (; nextBeforeTurn_ < files.size() && earlyTaken_ + 1 < workers_; ++nextBeforeTurn_) {
    const size_t index = files[nextBeforeTurn_];
    // Taken in its turn already.
    if (index < untaken || slots_[index].taken)
      continue;
    const int64_t size = bytesBefore[index + 1] - bytesBefore[index];
    // The files after this one in the list are due later still.
    if (bytesBefore[index] - bytesBefore[untaken] >= size * threads_)
      break;
    if (!slots_[index].taken.exchange(true)) {
      ++nextBeforeTurn_;
      return takenEarly(index);
    }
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
    heldBytes_ += count;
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
    heldBytes_ -= buffered.size();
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
  OrderedRun run(count, threads, task, out, err,
                 sizes.size() == count ? largeFiles(sizes, threads) : LargeFiles(), allTaken);
  runOnThreads(threads, [&run] { run.work(); });
  return run.succeeded();
}

unsigned defaultJobs() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace platform
