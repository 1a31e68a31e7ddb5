// Heap accounting for the benchmarks: the replaced global operator new of heap_counter.cpp
// counts the bytes in use and their peak, so a benchmark can report the peak of one run, and
// refuses to pass a cap, so a test can run code with little memory.
#pragma once

#include <cstddef>

namespace bench {

/// Starts a new peak from the bytes in use now, and returns them.
size_t startHeapPeak();
/// The highest number of bytes in use since the last startHeapPeak.
size_t heapPeak();
/// From now on operator new throws std::bad_alloc rather than let the bytes in use pass `bytes`.
void capHeap(size_t bytes);

/// While it lives, allocations are neither counted nor capped, so that timed code does not pay
/// the counter's atomic updates, which the analyzer itself never pays. The count stays right when
/// the code run meanwhile frees what it allocates, as a timed loop over a parse does.
class HeapCountingPaused {
 public:
  HeapCountingPaused();
  ~HeapCountingPaused();
  HeapCountingPaused(const HeapCountingPaused&) = delete;
  HeapCountingPaused& operator=(const HeapCountingPaused&) = delete;
};

}  // namespace bench
