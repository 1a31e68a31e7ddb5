// MD5 (RFC 1321) over UTF-16 little-endian text, with the working state on the stack.
#include "analyzer/digest.h"

#include <array>
#include <cstdint>

namespace brenn {
namespace {

constexpr std::array<uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr std::array<int, 16> kShifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

uint32_t rotateLeft(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

class Md5 {
 public:
  void feedUnits(const char16_t* units, size_t count);
  std::array<uint8_t, 16> finish();

 private:
  void feedByte(uint8_t byte) {
    block_[filled_++] = byte;
    if (filled_ == block_.size())
      transform();
  }
  void transform();

  std::array<uint32_t, 4> state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::array<uint8_t, 64> block_{};
  size_t filled_ = 0;
  uint64_t byteCount_ = 0;
};

void Md5::feedUnits(const char16_t* units, size_t count) {
  byteCount_ += 2 * static_cast<uint64_t>(count);
  for (size_t i = 0; i < count; ++i) {
    block_[filled_] = static_cast<uint8_t>(units[i]);
    block_[filled_ + 1] = static_cast<uint8_t>(units[i] >> 8);
    filled_ += 2;
    if (filled_ == block_.size())
      transform();
  }
}

std::array<uint8_t, 16> Md5::finish() {
  const uint64_t bitCount = byteCount_ * 8;
  feedByte(0x80);
  while (filled_ != 56)
    feedByte(0);
  for (int i = 0; i < 8; ++i)
    feedByte(static_cast<uint8_t>(bitCount >> (8 * i)));
  std::array<uint8_t, 16> result;
  for (size_t i = 0; i < result.size(); ++i)
    result[i] = static_cast<uint8_t>(state_[i / 4] >> (8 * (i % 4)));
  return result;
}

void Md5::transform() {
  std::array<uint32_t, 16> words;
  for (size_t i = 0; i < words.size(); ++i) {
    words[i] = block_[4 * i] | (block_[4 * i + 1] << 8) | (block_[4 * i + 2] << 16) |
               (static_cast<uint32_t>(block_[4 * i + 3]) << 24);
  }
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t mixed;
    int word;
    if (i < 16) {
      mixed = (b & c) | (~b & d);
      word = i;
    } else if (i < 32) {
      mixed = (d & b) | (~d & c);
      word = (5 * i + 1) % 16;
    } else if (i < 48) {
      mixed = b ^ c ^ d;
      word = (3 * i + 5) % 16;
    } else {
      mixed = c ^ (b | ~d);
      word = (7 * i) % 16;
    }
    const uint32_t next = d;
    d = c;
    c = b;
    b += rotateLeft(a + mixed + kSines[i] + words[word], kShifts[(i / 16) * 4 + i % 4]);
    a = next;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  filled_ = 0;
}

}  // namespace

DigestText digest(const char16_t* first, size_t length) {
  Md5 md5;
  md5.feedUnits(first, length);
  const std::array<uint8_t, 16> bytes = md5.finish();
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  DigestText text;
  text.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 15]);
    if (i == 3 || i == 5 || i == 7 || i == 9)
      text.push_back(u'-');
  }
  return text;
}

}  // namespace brenn
