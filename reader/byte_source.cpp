// Reads of the in-memory source.
#include "reader/byte_source.h"

#include <algorithm>
#include <cstring>

namespace tarvik {

size_t MemorySource::readAt(uint64_t offset, uint8_t* out, size_t count) {
  // The test is against the bytes held, not claimedSize_, and keeps the subtraction below from
  // wrapping for an offset past the end.
  if (count == 0 || offset >= bytes_.size())
    return 0;
  const size_t delivered = std::min<uint64_t>(count, bytes_.size() - offset);
  std::memcpy(out, bytes_.data() + offset, delivered);
  return delivered;
}

}  // namespace tarvik
