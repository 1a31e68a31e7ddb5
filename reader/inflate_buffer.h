// The one output buffer into which every entry's deflate data is inflated in turn.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvik {

class InflateBuffer {
 public:
  /// The longest text of an entry unless the buffer is made for longer ones: 4 194 304 bytes.
  static constexpr uint32_t kEntryLimit = 4194304;
  static constexpr uint32_t kFirstCapacity = 1024;
  /// Bytes accepted after the final block (fewer than a zlib trailer).
  static constexpr uint32_t kTrailerSlack = 3;

  /// Texts of up to `limit` bytes; the capacity doubles from 1024 up to it.
  explicit InflateBuffer(uint32_t limit = kEntryLimit) : limit_(limit) {}

  /// Inflates a raw deflate stream; false when it is damaged, stops before its final block,
  /// leaves more than kTrailerSlack bytes after it, or its text is longer than the limit.
  bool inflateInto(const uint8_t* input, size_t length);
  /// Whether the last inflation failed only because its text is longer than the limit.
  bool overLimit() const { return overLimit_; }

  /// The text of the last inflation.
  std::string_view text() const { return {reinterpret_cast<const char*>(data_.data()), length_}; }
  uint32_t capacity() const { return capacity_; }

 private:
  enum class Attempt { Done, OutputFull, Failed };
  Attempt inflateOnce(const uint8_t* input, size_t length);

  uint32_t limit_;
  std::vector<uint8_t> data_;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
  bool overLimit_ = false;
};

}  // namespace tarvik
