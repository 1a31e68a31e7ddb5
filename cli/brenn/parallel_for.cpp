// The threads take the next index from one counter: the tasks are too short for any ordering or
// locking around them to pay.
#include "cli/brenn/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace brenn::cli {

void forEachIndex(size_t count, unsigned threads, const std::function<void(size_t)>& task) {
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t index = next++; index < count; index = next++)
      task(index);
  };
  std::vector<std::thread> helpers;
  try {
    for (size_t i = 1; i < std::min<size_t>(threads, count); ++i)
      helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // The threads started, this one among them, still take every index.
  } catch (const std::bad_alloc&) {
  }
  work();
  for (std::thread& helper : helpers)
    helper.join();
}

}  // namespace brenn::cli
