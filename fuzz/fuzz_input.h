// A cursor over a fuzzer's input that hands out small numbers and stretches of bytes, so that
// one input describes a whole sequence of operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}

  bool empty() const { return bytes_.empty(); }

  /// The next byte, or 0 once the input is used up.
  uint8_t byte() {
    if (bytes_.empty())
      return 0;
    const uint8_t value = static_cast<uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return value;
  }

  /// The next four bytes as a little-endian number; missing bytes count as 0.
  uint32_t word() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
      value |= static_cast<uint32_t>(byte()) << shift;
    return value;
  }

  /// The next stretch, up to `terminator` (not included) or the end of the input.
  std::string_view until(char terminator) {
    const size_t end = bytes_.find(terminator);
    const std::string_view piece = bytes_.substr(0, end);
    bytes_.remove_prefix(end == std::string_view::npos ? bytes_.size() : end + 1);
    return piece;
  }

  /// Everything not yet taken.
  std::string_view rest() {
    const std::string_view piece = bytes_;
    bytes_ = {};
    return piece;
  }

 private:
  std::string_view bytes_;
};

}  // namespace fuzz
