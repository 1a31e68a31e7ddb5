// Heap accounting for the benchmarks: the replaced global operator new of heap_counter.cpp
// counts the bytes in use and their peak, so a benchmark can report the peak of one run.
#pragma once

#include <cstddef>

namespace bench {

/// Starts a new peak from the bytes in use now, and returns them.
size_t startHeapPeak();
/// The highest number of bytes in use since the last startHeapPeak.
size_t heapPeak();

}  // namespace bench
