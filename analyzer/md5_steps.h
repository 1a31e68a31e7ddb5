// The 64 steps of the MD5 block function (RFC 1321), written once over a word and over vectors
// of words, one per lane, with room between them for work of the caller's own.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace brenn {
namespace md5_steps {

inline constexpr std::array<uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

inline constexpr std::array<int, 16> kShifts = {7, 12, 17, 22, 5, 9,  14, 20,
                                                4, 11, 16, 23, 6, 10, 15, 21};

// The word each of the 64 steps reads.
inline constexpr std::array<uint8_t, 64> kWordOrder = {
    0,  1,  2,  3,  4, 5, 6,  7, 8,  9,  10, 11, 12, 13, 14, 15, 1, 6,  11, 0, 5, 10,
    15, 4,  9,  14, 3, 8, 13, 2, 7,  12, 5,  8,  11, 14, 1,  4,  7, 10, 13, 0, 3, 6,
    9,  12, 15, 2,  0, 7, 14, 5, 12, 3,  10, 1,  8,  15, 6,  13, 4, 11, 2,  9};

// A block's words are its bytes read little-endian, which is how they lie in memory here.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a word's low byte comes first");

// The block function is written once for a word and for a vector of words, one per lane: the
// operators are the same on both. Each kernel of md5_lanes.cpp is compiled for its instruction
// set with everything it calls inlined into it, so the vector code never crosses a call and how a
// target without the wide registers passes vectors to functions does not matter.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// The mixing function of each round, in forms that leave b, the value just computed, as late as
// possible: (b & c) | (~b & d) as d ^ (b & (c ^ d)), and the two disjoint halves of round 1 added.
template <int Round, class Word>
inline Word mix(Word b, Word c, Word d) {
  if constexpr (Round == 0)
    return d ^ (b & (c ^ d));
  else if constexpr (Round == 1)
    return (~d & c) + (d & b);
  else if constexpr (Round == 2)
    return b ^ c ^ d;
  else
    return c ^ (b | ~d);
}

// An empty barrier that hides a value's origin from the optimiser. clang checks the register
// class of a vector operand before the kernel's instruction set applies, where the wide vectors
// fit none, so there the barrier holds back only scalar words.
inline void keepApart(uint32_t& value) { asm("" : "+r"(value)); }
#if defined(__clang__)
template <class Vector>
inline void keepApart(Vector&) {}
#else
template <class Vector>
inline void keepApart(Vector& value) {
  asm("" : "+v"(value));
}
#endif

// Step `Step` of 64; as a template argument it makes the constant, the word and the shift
// constants of the code rather than loads from tables.
template <int Step, class Word>
inline void step(Word& w, Word x, Word y, Word z, const Word* words) {
  constexpr int shift = kShifts[Step / 16 * 4 + Step % 4];
  // The sum that does not wait for x, kept apart so that the compiler does not fold it into the
  // chain that does.
  Word early = w + kSines[Step] + words[kWordOrder[Step]];
  keepApart(early);
  const Word sum = early + mix<Step / 16>(x, y, z);
  w = x + ((sum << shift) | (sum >> (32 - shift)));
}

// Steps First..First+3, so that the four registers keep their names.
// `between()` runs after the second of them: work of its own that the processor does while the
// steps wait on each other.
template <int First, class Word, class Between>
inline void fourSteps(Word& a, Word& b, Word& c, Word& d, const Word* words, Between& between) {
  step<First>(a, b, c, d, words);
  step<First + 1>(d, a, b, c, words);
  between();
  step<First + 2>(c, d, a, b, words);
  step<First + 3>(b, c, d, a, words);
}

template <class Word, class Between, int... Quarter>
inline void allSteps(Word& a, Word& b, Word& c, Word& d, const Word* words, Between& between,
                     std::integer_sequence<int, Quarter...>) {
  (fourSteps<4 * Quarter>(a, b, c, d, words, between), ...);
}

/// Nothing to do between the steps.
struct NoWorkBetween {
  void operator()() const {}
};

/// The block function on `state` and the 16 words of a block; `between()` is called 16 times
/// among its steps.
template <class Word, class Between = const NoWorkBetween>
inline void transformWords(Word* state, const Word* words, Between& between = Between()) {
  Word a = state[0], b = state[1], c = state[2], d = state[3];
  allSteps(a, b, c, d, words, between, std::make_integer_sequence<int, 16>());
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

#pragma GCC diagnostic pop

}  // namespace md5_steps
}  // namespace brenn
