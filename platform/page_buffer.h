// A large buffer taken straight from the system in whole pages, whose stretches can be handed
// back while the rest of it is still in use.
#pragma once

#include <cstddef>

namespace platform {

class PageBuffer {
 public:
  PageBuffer() = default;
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;
  ~PageBuffer() { free(); }

  /// Room for `size` bytes, not zeroed beforehand: each page is faulted in when first written;
  /// false when the system has none. What the buffer held before goes.
  bool allocate(size_t size);
  char* data() const { return data_; }
  size_t size() const { return size_; }
  /// Hands back to the system the whole pages within the `length` bytes from `from`; those bytes
  /// are never read again. The bytes around them, in pages partly outside, stay.
  void release(size_t from, size_t length);
  void free();

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
};

/// The system's page size.
size_t pageSize();
/// The system's part of PageBuffer::release: hands back the `length` bytes of whole pages from
/// `from`.
void releasePages(char* from, size_t length);

}  // namespace platform
