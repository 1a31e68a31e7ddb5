// The portable part of the page buffer: which pages a stretch covers whole.
#include "platform/page_buffer.h"

namespace platform {

void PageBuffer::release(size_t from, size_t length) {
  if (!data_ || from >= size_ || length == 0)
    return;
  const size_t page = pageSize();
  const size_t end = from + length < size_ ? from + length : size_;
  const size_t first = (from + page - 1) / page * page;
  const size_t last = end / page * page;
  if (first < last)
    releasePages(data_ + first, last - first);
}

}  // namespace platform
