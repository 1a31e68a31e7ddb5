// Work spread over several threads: the same work on each, or short tasks of their own, one per
// index, in no particular order.
#pragma once

#include <cstddef>
#include <functional>

namespace platform {

/// Runs `work` on up to `threads` threads at once, the calling one among them, and returns when
/// every run has. With fewer threads to be had than asked for, it runs on those there are: the
/// work must get through all there is to do on however many threads run it.
void runOnThreads(unsigned threads, const std::function<void()>& work);

/// Calls `task(index)` for every index below `count` on up to `threads` threads, the calling
/// one among them, and returns when every call has. The tasks must share nothing mutable and
/// must not throw.
void forEachIndex(size_t count, unsigned threads, const std::function<void(size_t)>& task);

}  // namespace platform
