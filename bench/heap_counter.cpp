// The replaced global operator new and delete behind heap_counter.h; a program gets them by
// linking the heap_counter library.
#include "bench/heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> heapInUse{0};
std::atomic<size_t> peakInUse{0};
std::atomic<size_t> heapCap{SIZE_MAX};
std::atomic<bool> counting{true};

}  // namespace

namespace bench {

size_t startHeapPeak() {
  const size_t inUse = heapInUse.load();
  peakInUse.store(inUse);
  return inUse;
}

size_t heapPeak() { return peakInUse.load(); }

void capHeap(size_t bytes) { heapCap.store(bytes); }

HeapCountingPaused::HeapCountingPaused() { counting.store(false); }

HeapCountingPaused::~HeapCountingPaused() { counting.store(true); }

}  // namespace bench

void* operator new(size_t size) {
  if (!counting.load(std::memory_order_relaxed)) {
    if (void* block = std::malloc(size ? size : 1))
      return block;
    throw std::bad_alloc();
  }
  const size_t cap = heapCap.load();
  if (size > cap || heapInUse.load() > cap - size)
    throw std::bad_alloc();
  void* block = std::malloc(size ? size : 1);
  if (!block)
    throw std::bad_alloc();
  const size_t inUse = heapInUse += malloc_usable_size(block);
  size_t peak = peakInUse.load();
  while (inUse > peak && !peakInUse.compare_exchange_weak(peak, inUse)) {
  }
  return block;
}

// The replaced operators pair malloc with free; the compiler only sees new paired with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void operator delete(void* block) noexcept {
  if (!block)
    return;
  if (counting.load(std::memory_order_relaxed)) {
    // A block allocated while counting was paused was never added: the count stops at zero.
    const size_t size = malloc_usable_size(block);
    size_t inUse = heapInUse.load();
    while (!heapInUse.compare_exchange_weak(inUse, inUse > size ? inUse - size : 0)) {
    }
  }
  std::free(block);
}

void operator delete(void* block, size_t) noexcept { operator delete(block); }

// The other forms go through the two above, so that every block is counted once and freed by the
// allocator that made it: the sanitizer's own forms would pair its allocation with our free.
void* operator new[](size_t size) { return operator new(size); }

void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}

void operator delete[](void* block) noexcept { operator delete(block); }

void operator delete[](void* block, size_t) noexcept { operator delete(block); }

void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }

void operator delete[](void* block, const std::nothrow_t&) noexcept { operator delete(block); }
