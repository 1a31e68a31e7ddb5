// The bytes of a container as the reader sees them: a length measured once and reads at an offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvik {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  /// Length in bytes as measured when the source was opened.
  virtual uint64_t size() const = 0;

  /// Reads up to `count` bytes at `offset` into `out`; returns how many were delivered.
  virtual size_t readAt(uint64_t offset, uint8_t* out, size_t count) = 0;
};

/// A source over bytes in memory; `claimedSize` lets a test report more bytes than it holds,
/// as a file that shrinks after it was measured does.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes), claimedSize_(bytes.size()) {}
  MemorySource(std::string_view bytes, uint64_t claimedSize)
      : bytes_(bytes), claimedSize_(claimedSize) {}

  uint64_t size() const override { return claimedSize_; }
  size_t readAt(uint64_t offset, uint8_t* out, size_t count) override;

 private:
  std::string_view bytes_;
  uint64_t claimedSize_;
};

}  // namespace tarvik
