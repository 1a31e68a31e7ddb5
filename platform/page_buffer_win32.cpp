// The page buffer as committed virtual memory: released pages are decommitted.
#include <windows.h>

#include "platform/page_buffer.h"

namespace platform {

// Reserves and commits the buffer in one step; a released stretch loses its memory but keeps its
// addresses reserved until free gives up the whole region.
void releasePages(char* from, size_t length) { VirtualFree(from, length, MEM_DECOMMIT); }

size_t pageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

bool PageBuffer::allocate(size_t size) {
  free();
  // VirtualAlloc refuses a size of zero, so an empty buffer still gets a page.
  void* room =
      VirtualAlloc(nullptr, size == 0 ? 1 : size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!room)
    return false;
  data_ = static_cast<char*>(room);
  size_ = size;
  return true;
}

void PageBuffer::free() {
  if (data_)
    VirtualFree(data_, 0, MEM_RELEASE);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace platform
