// The bytes an index cache is made of: little-endian integers, texts as a unit count and UTF-16
// units, digests as their form and 16 bytes, written into one string and read back with every
// length and count held against the bytes left before it is used.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "analyzer/digest.h"
#include "configuration/analysis/packed_digest.h"
#include "platform/text.h"

namespace brenn::configuration {

using platform::Text;
using platform::TextView;

/// A digest's 16 bytes, as the cache holds them.
using DigestBytes = std::array<uint8_t, 16>;

/// The 16 bytes of a digest in its text form, lowercase with its hyphens; false for any other
/// text.
bool digestBytes(const DigestText& digest, DigestBytes& value);
/// The 8-4-4-4-12 form of a digest's bytes.
DigestText digestText(const uint8_t* value);

struct DigestBytesHash {
  /// The bytes of a digest are as good a hash as any.
  size_t operator()(const DigestBytes& digest) const {
    size_t hash;
    std::memcpy(&hash, digest.data(), sizeof hash);
    return hash;
  }
};

class PayloadWriter {
 public:
  void number(uint32_t value);
  void signedNumber(int32_t value) { number(static_cast<uint32_t>(value)); }
  void longNumber(uint64_t value);
  void flag(bool value) { out_.push_back(value ? 1 : 0); }
  void text(TextView text);
  /// A digest as its form (a byte), then its 16 bytes unless it is empty.
  void digest(const PackedDigest& digest);
  void bytes(std::string_view bytes) { out_.append(bytes); }

  std::string& out() { return out_; }

 private:
  std::string out_;
};

class PayloadReader {
 public:
  explicit PayloadReader(std::string_view bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  bool atEnd() const { return ok_ && next_ == bytes_.size(); }
  size_t left() const { return bytes_.size() - next_; }

  uint32_t number() {
    if (!take(4))
      return 0;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[next_ - 4 + i])) << (8 * i);
    return value;
  }
  int32_t signedNumber() { return static_cast<int32_t>(number()); }
  uint64_t longNumber();
  /// A line or column: never negative.
  int32_t place() {
    const int32_t value = signedNumber();
    if (value < 0)
      ok_ = false;
    return value;
  }
  bool flag() {
    if (!take(1))
      return false;
    const auto value = static_cast<uint8_t>(bytes_[next_ - 1]);
    if (value > 1)
      ok_ = false;
    return value == 1;
  }
  Text text();
  PackedDigest digest();
  std::string_view bytes(size_t count);
  /// A count of elements that take at least `leastBytes` each: never more than the bytes left
  /// hold.
  size_t count(size_t leastBytes);

 private:
  bool take(size_t count) {
    if (!ok_ || count > left())
      return ok_ = false;
    next_ += count;
    return true;
  }

  std::string_view bytes_;
  size_t next_ = 0;
  bool ok_ = true;
};

}  // namespace brenn::configuration
