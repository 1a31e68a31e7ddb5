// The programs' C++ allocations on Windows, each thread from a heap of its own: the process heap
// serialises every allocation and free behind one lock, which threads working through files side
// by side contend for. Under Wine, brenn xref over 2 000 modules spent most of its time of 15
// threads waiting on that lock (RtlWaitOnAddress from RtlAllocateHeap and RtlFreeHeap) and took
// 5.7 s against 2.1 s on one thread.
//
// Linked into the programs only, with platform_threads (the add-in, a guest in its host's
// process, keeps the host's allocator). Each block starts with the heap it came from, so that a
// block freed on another thread than the one that allocated it goes back to its own heap; a
// thread's heap outlives the thread, as its blocks may.
#include <windows.h>

#include <cstddef>
#include <new>

namespace {

// The room before each block for its heap, a multiple of what HeapAlloc aligns blocks to, so
// that the block keeps that alignment.
constexpr size_t kHeader = 16;
static_assert(sizeof(HANDLE) <= kHeader, "the header holds the heap");

// The thread's own heap, created on its first allocation.
HANDLE threadHeap() {
  static const DWORD slot = TlsAlloc();
  HANDLE heap = TlsGetValue(slot);
  if (!heap) {
    heap = HeapCreate(0, 0, 0);
    if (!heap)
      return nullptr;
    TlsSetValue(slot, heap);
  }
  return heap;
}

void* allocate(size_t size) {
  const HANDLE heap = threadHeap();
  if (!heap || size > static_cast<size_t>(-1) - kHeader)
    return nullptr;
  auto* const block = static_cast<char*>(HeapAlloc(heap, 0, size + kHeader));
  if (!block)
    return nullptr;
  *reinterpret_cast<HANDLE*>(block) = heap;
  return block + kHeader;
}

}  // namespace

// The other forms (arrays, nothrow) of the C++ library forward to these.
void* operator new(size_t size) {
  for (;;) {
    if (void* block = allocate(size))
      return block;
    const std::new_handler handler = std::get_new_handler();
    if (!handler)
      throw std::bad_alloc();
    handler();
  }
}

void operator delete(void* pointer) noexcept {
  if (!pointer)
    return;
  char* const block = static_cast<char*>(pointer) - kHeader;
  HeapFree(*reinterpret_cast<HANDLE*>(block), 0, block);
}

void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }
