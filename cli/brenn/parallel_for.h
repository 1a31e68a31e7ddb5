// Short tasks of their own, one per index, spread over several threads in no particular order.
#pragma once

#include <cstddef>
#include <functional>

namespace brenn::cli {

/// Calls `task(index)` for every index below `count` on up to `threads` threads, the calling
/// one among them, and returns when every call has. The tasks must share nothing mutable and
/// must not throw; with fewer threads to be had than asked for, fewer do all the work.
void forEachIndex(size_t count, unsigned threads, const std::function<void(size_t)>& task);

}  // namespace brenn::cli
