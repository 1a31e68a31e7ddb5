// The page buffer as an anonymous private mapping: released pages are dropped at once.
#include <sys/mman.h>
#include <unistd.h>

#include "platform/page_buffer.h"

namespace platform {

void releasePages(char* from, size_t length) { madvise(from, length, MADV_DONTNEED); }

size_t pageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

bool PageBuffer::allocate(size_t size) {
  free();
  void* mapped = mmap(nullptr, size == 0 ? 1 : size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED)
    return false;
  data_ = static_cast<char*>(mapped);
  size_ = size;
  return true;
}

void PageBuffer::free() {
  if (data_)
    munmap(data_, size_ == 0 ? 1 : size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace platform
