// The one output buffer into which every entry's deflate data is inflated in turn.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvik {

class InflateBuffer {
 public:
  /// Capacity doubles from 1024 while it is not above twice this, so a text has at most
  /// 4 194 304 bytes.
  static constexpr uint32_t kLimit = 1048576;
  static constexpr uint32_t kFirstCapacity = 1024;
  /// Bytes accepted after the final block (fewer than a zlib trailer).
  static constexpr uint32_t kTrailerSlack = 3;

  /// Inflates a raw deflate stream; false when it is damaged, stops before its final block,
  /// leaves more than kTrailerSlack bytes after it, or needs more than the largest capacity.
  bool inflateInto(const uint8_t* input, size_t length);

  /// The text of the last inflation.
  std::string_view text() const { return {reinterpret_cast<const char*>(data_.data()), length_}; }
  uint32_t capacity() const { return capacity_; }

 private:
  enum class Attempt { Done, OutputFull, Failed };
  Attempt inflateOnce(const uint8_t* input, size_t length);

  std::vector<uint8_t> data_;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace tarvik
