// MD5 (RFC 1321) over UTF-16 little-endian text, with the working state on the stack.
#include "analyzer/digest.h"

#include <algorithm>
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

// Message words of one 64-byte block: on the wire every unit is its low byte, then its high
// byte, so a word is two consecutive units.
using BlockWords = std::array<uint32_t, 16>;

BlockWords wordsOf(const char16_t* units) {
  BlockWords words;
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = units[2 * i] | (static_cast<uint32_t>(units[2 * i + 1]) << 16);
  return words;
}

BlockWords wordsOf(const std::array<uint8_t, 64>& bytes) {
  BlockWords words;
  for (size_t i = 0; i < words.size(); ++i) {
    words[i] = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) |
               (static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
  }
  return words;
}

uint32_t mixRound0(uint32_t b, uint32_t c, uint32_t d) { return (b & c) | (~b & d); }
uint32_t mixRound1(uint32_t b, uint32_t c, uint32_t d) { return (d & b) | (~d & c); }
uint32_t mixRound2(uint32_t b, uint32_t c, uint32_t d) { return b ^ c ^ d; }
uint32_t mixRound3(uint32_t b, uint32_t c, uint32_t d) { return c ^ (b | ~d); }

// The word each of the 64 steps reads.
constexpr std::array<uint8_t, 64> kWordOrder = {
    0,  1,  2,  3,  4, 5, 6,  7, 8,  9,  10, 11, 12, 13, 14, 15, 1, 6,  11, 0, 5, 10,
    15, 4,  9,  14, 3, 8, 13, 2, 7,  12, 5,  8,  11, 14, 1,  4,  7, 10, 13, 0, 3, 6,
    9,  12, 15, 2,  0, 7, 14, 5, 12, 3,  10, 1,  8,  15, 6,  13, 4, 11, 2,  9};

// One round of 16 steps, four at a time so that the four registers keep their names.
template <uint32_t (*Mix)(uint32_t, uint32_t, uint32_t)>
void round(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const BlockWords& words, int first,
           const int* shifts) {
  auto step = [&](uint32_t& w, uint32_t x, uint32_t y, uint32_t z, int i) {
    w = x + rotateLeft(w + Mix(x, y, z) + kSines[i] + words[kWordOrder[i]], shifts[i % 4]);
  };
  for (int i = first; i < first + 16; i += 4) {
    step(a, b, c, d, i);
    step(d, a, b, c, i + 1);
    step(c, d, a, b, i + 2);
    step(b, c, d, a, i + 3);
  }
}

void transform(std::array<uint32_t, 4>& state, const BlockWords& words) {
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  round<mixRound0>(a, b, c, d, words, 0, &kShifts[0]);
  round<mixRound1>(a, b, c, d, words, 16, &kShifts[4]);
  round<mixRound2>(a, b, c, d, words, 32, &kShifts[8]);
  round<mixRound3>(a, b, c, d, words, 48, &kShifts[12]);
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

// MD5 of a whole stretch: full blocks straight from the text, the tail and the padding
// through a 64-byte buffer.
std::array<uint8_t, 16> md5(const char16_t* units, size_t count) {
  std::array<uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  const size_t fullBlocks = count / 32;
  for (size_t block = 0; block < fullBlocks; ++block)
    transform(state, wordsOf(units + 32 * block));
  std::array<uint8_t, 64> tail{};
  size_t filled = 0;
  for (size_t i = 32 * fullBlocks; i < count; ++i) {
    tail[filled++] = static_cast<uint8_t>(units[i]);
    tail[filled++] = static_cast<uint8_t>(units[i] >> 8);
  }
  tail[filled++] = 0x80;
  if (filled > 56) {
    transform(state, wordsOf(tail));
    tail.fill(0);
  } else {
    std::fill(tail.begin() + filled, tail.end(), 0);
  }
  const uint64_t bitCount = 16 * static_cast<uint64_t>(count);
  for (int i = 0; i < 8; ++i)
    tail[56 + i] = static_cast<uint8_t>(bitCount >> (8 * i));
  transform(state, wordsOf(tail));
  std::array<uint8_t, 16> result;
  for (size_t i = 0; i < result.size(); ++i)
    result[i] = static_cast<uint8_t>(state[i / 4] >> (8 * (i % 4)));
  return result;
}

}  // namespace

DigestText digest(const char16_t* first, size_t length) {
  const std::array<uint8_t, 16> bytes = md5(first, length);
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
