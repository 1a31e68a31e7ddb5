// The threads of forEachIndex take the next index from one counter: the tasks are too short for
// any ordering or locking around them to pay.
#include "platform/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

void runOnThreads(unsigned threads, const std::function<void()>& work) {
  std::vector<std::thread> helpers;
  try {
    for (unsigned i = 1; i < threads; ++i)
      helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // The threads started, this one among them, still get through the work.
  } catch (const std::bad_alloc&) {
  }
  work();
  for (std::thread& helper : helpers)
    helper.join();
}

void forEachIndex(size_t count, unsigned threads, const std::function<void(size_t)>& task) {
  std::atomic<size_t> next{0};
  runOnThreads(static_cast<unsigned>(std::min<size_t>(threads, count)), [&] {
    for (size_t index = next++; index < count; index = next++)
      task(index);
  });
}

}  // namespace platform
