// MD5 (RFC 1321) over UTF-16 little-endian text, with the working state on the stack.
#include "analyzer/digest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace brenn {
namespace {

using platform::TextView;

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

// Message words of one 64-byte block: on the wire every unit is its low byte, then its high
// byte, so a word is two consecutive units, which on a little-endian machine is what the
// units' bytes already are.
using BlockWords = std::array<uint32_t, 16>;
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a unit's low byte comes first");

BlockWords wordsOf(const uint8_t* block) {
  BlockWords words;
  std::memcpy(words.data(), block, sizeof words);
  return words;
}

// The word each of the 64 steps reads.
constexpr std::array<uint8_t, 64> kWordOrder = {
    0,  1,  2,  3,  4, 5, 6,  7, 8,  9,  10, 11, 12, 13, 14, 15, 1, 6,  11, 0, 5, 10,
    15, 4,  9,  14, 3, 8, 13, 2, 7,  12, 5,  8,  11, 14, 1,  4,  7, 10, 13, 0, 3, 6,
    9,  12, 15, 2,  0, 7, 14, 5, 12, 3,  10, 1,  8,  15, 6,  13, 4, 11, 2,  9};

// The block function is written once for a word and for a vector of words, one per lane: the
// operators are the same on both. Its functions are internal to this file, so how a target
// without vector registers passes vectors to them does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

// The mixing function of each round, in forms that leave b, the value just computed, as late as
// possible: (b & c) | (~b & d) as d ^ (b & (c ^ d)), and the two disjoint halves of round 1 added.
template <int Round, class Word>
Word mix(Word b, Word c, Word d) {
  if constexpr (Round == 0)
    return d ^ (b & (c ^ d));
  else if constexpr (Round == 1)
    return (~d & c) + (d & b);
  else if constexpr (Round == 2)
    return b ^ c ^ d;
  else
    return c ^ (b | ~d);
}

// Step `Step` of 64; as a template argument it makes the constant, the word and the shift
// constants of the code rather than loads from tables.
template <int Step, class Word>
void step(Word& w, Word x, Word y, Word z, const Word* words) {
  constexpr int shift = kShifts[Step / 16 * 4 + Step % 4];
  // The sum that does not wait for x first.
  const Word sum = w + kSines[Step] + words[kWordOrder[Step]] + mix<Step / 16>(x, y, z);
  w = x + ((sum << shift) | (sum >> (32 - shift)));
}

// Steps First..First+3, so that the four registers keep their names.
template <int First, class Word>
void fourSteps(Word& a, Word& b, Word& c, Word& d, const Word* words) {
  step<First>(a, b, c, d, words);
  step<First + 1>(d, a, b, c, words);
  step<First + 2>(c, d, a, b, words);
  step<First + 3>(b, c, d, a, words);
}

template <class Word, int... Quarter>
void allSteps(Word& a, Word& b, Word& c, Word& d, const Word* words,
              std::integer_sequence<int, Quarter...>) {
  (fourSteps<4 * Quarter>(a, b, c, d, words), ...);
}

template <class Word>
void transformWords(std::array<Word, 4>& state, const Word* words) {
  Word a = state[0], b = state[1], c = state[2], d = state[3];
  allSteps(a, b, c, d, words, std::make_integer_sequence<int, 16>());
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void transform(std::array<uint32_t, 4>& state, const BlockWords& words) {
  transformWords(state, words.data());
}

// The last one or two blocks of a stretch of `count` units: the `restCount` units after its full
// blocks, the 0x80 byte, zeros and the length in bits; returns how many blocks it filled.
size_t paddingBlocks(const char16_t* rest, size_t restCount, size_t count,
                     std::array<uint8_t, 128>& blocks) {
  blocks.fill(0);
  size_t filled = 0;
  for (size_t i = 0; i < restCount; ++i) {
    blocks[filled++] = static_cast<uint8_t>(rest[i]);
    blocks[filled++] = static_cast<uint8_t>(rest[i] >> 8);
  }
  blocks[filled++] = 0x80;
  const size_t used = filled > 56 ? 128 : 64;
  const uint64_t bitCount = 16 * static_cast<uint64_t>(count);
  for (int i = 0; i < 8; ++i)
    blocks[used - 8 + i] = static_cast<uint8_t>(bitCount >> (8 * i));
  return used / 64;
}

// Where the two digits of each of the 16 bytes go in the 8-4-4-4-12 form.
constexpr std::array<uint8_t, 16> kDigitPlaces = {0,  2,  4,  6,  9,  11, 14, 16,
                                                  19, 21, 24, 26, 28, 30, 32, 34};

// The two digits of every byte, as the units stand in the text.
constexpr std::array<std::array<char16_t, 2>, 256> kDigitPairs = [] {
  constexpr char16_t kHex[] = u"0123456789abcdef";
  std::array<std::array<char16_t, 2>, 256> pairs{};
  for (size_t byte = 0; byte < pairs.size(); ++byte)
    pairs[byte] = {kHex[byte >> 4], kHex[byte & 15]};
  return pairs;
}();

DigestText textOf(const std::array<uint32_t, 4>& state) {
  DigestText text(36, u'-');
  char16_t* const out = text.data();
  for (size_t i = 0; i < 16; ++i) {
    const auto byte = static_cast<uint8_t>(state[i / 4] >> (8 * (i % 4)));
    std::memcpy(out + kDigitPlaces[i], kDigitPairs[byte].data(), sizeof kDigitPairs[byte]);
  }
  return text;
}

constexpr std::array<uint32_t, 4> kInitialState = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

size_t lengthOf(const JoinedStretch& stretch) { return stretch.head.size() + stretch.tail.size(); }

// One stretch on its way through the block function, block by block.
class Stretch {
 public:
  explicit Stretch(const JoinedStretch& pieces);

  bool done() const { return next_ == blocks_; }
  // The 64 bytes of the next block, valid up to the next call; a full block comes straight from
  // the text unless it straddles the join of the pieces.
  const uint8_t* nextBlock();

 private:
  // Copies `count` units of the joined text from unit `from` on to `out`.
  void copyUnits(size_t from, size_t count, char16_t* out) const;

  TextView head_;
  TextView tail_;
  size_t fullBlocks_;
  std::array<uint8_t, 128> padding_;
  std::array<char16_t, 32> acrossJoin_;
  size_t blocks_;
  size_t next_ = 0;
};

const uint8_t* bytesOf(const char16_t* units) { return reinterpret_cast<const uint8_t*>(units); }

Stretch::Stretch(const JoinedStretch& pieces)
    : head_(pieces.head), tail_(pieces.tail), fullBlocks_(lengthOf(pieces) / 32) {
  std::array<char16_t, 32> rest;
  const size_t restCount = lengthOf(pieces) - 32 * fullBlocks_;
  copyUnits(32 * fullBlocks_, restCount, rest.data());
  blocks_ = fullBlocks_ + paddingBlocks(rest.data(), restCount, lengthOf(pieces), padding_);
}

const uint8_t* Stretch::nextBlock() {
  const size_t block = next_++;
  if (block >= fullBlocks_)
    return padding_.data() + 64 * (block - fullBlocks_);
  const size_t first = 32 * block;
  if (first + 32 <= head_.size())
    return bytesOf(head_.data() + first);
  if (first >= head_.size())
    return bytesOf(tail_.data() + (first - head_.size()));
  copyUnits(first, acrossJoin_.size(), acrossJoin_.data());
  return bytesOf(acrossJoin_.data());
}

void Stretch::copyUnits(size_t from, size_t count, char16_t* out) const {
  const size_t fromHead = from < head_.size() ? std::min(count, head_.size() - from) : 0;
  if (fromHead > 0)
    out = std::copy_n(head_.data() + from, fromHead, out);
  if (fromHead < count)
    std::copy_n(tail_.data() + (from + fromHead - head_.size()), count - fromHead, out);
}

std::array<uint32_t, 4> md5(Stretch& stretch, std::array<uint32_t, 4> state) {
  while (!stretch.done())
    transform(state, wordsOf(stretch.nextBlock()));
  return state;
}

// Four digests side by side, one per lane of a vector: the block function then does four
// blocks in about the time of two.
using Lanes = uint32_t __attribute__((vector_size(16)));
constexpr size_t kLanes = 4;

// Words 4 * quarter.. 4 * quarter + 3 of a block.
Lanes quarterOf(const uint8_t* block, size_t quarter) {
  Lanes words;
  std::memcpy(&words, block + 16 * quarter, sizeof words);
  return words;
}

// The block function on one block a lane; a lane without a stretch reads a block of zeros. The
// blocks' words are turned into the lanes' a quarter at a time, as a 4 x 4 matrix is transposed.
void transformLanes(std::array<Lanes, 4>& state, const std::array<const uint8_t*, kLanes>& blocks) {
  Lanes words[16];
  for (size_t quarter = 0; quarter < 4; ++quarter) {
    const Lanes r0 = quarterOf(blocks[0], quarter), r1 = quarterOf(blocks[1], quarter);
    const Lanes r2 = quarterOf(blocks[2], quarter), r3 = quarterOf(blocks[3], quarter);
    const Lanes low01 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
    const Lanes high01 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
    const Lanes low23 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
    const Lanes high23 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
    Lanes* out = words + 4 * quarter;
    out[0] = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
    out[1] = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
    out[2] = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
    out[3] = __builtin_shufflevector(high01, high23, 2, 3, 6, 7);
  }
  transformWords(state, words);
}

// The indexes of the stretches, longest first, equal lengths in their order.
std::vector<size_t> longestFirst(const std::vector<JoinedStretch>& stretches) {
  std::vector<size_t> order(stretches.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t left, size_t right) {
    return lengthOf(stretches[left]) > lengthOf(stretches[right]);
  });
  return order;
}

// Feeds the stretches to the lanes longest first, each lane taking the next stretch when its
// own is done, so that the lanes run out of work at about the same time; the last stretch left
// finishes alone on the scalar block function.
class LaneScheduler {
 public:
  LaneScheduler(const std::vector<JoinedStretch>& stretches, std::vector<DigestText>& results)
      : stretches_(stretches), order_(longestFirst(stretches)), results_(results) {}

  void run();

 private:
  // Gives lane `lane` the next stretch, or leaves it empty when none is left.
  void refill(size_t lane);
  size_t busyLanes() const;
  std::array<uint32_t, 4> laneState(size_t lane) const {
    return {state_[0][lane], state_[1][lane], state_[2][lane], state_[3][lane]};
  }

  const std::vector<JoinedStretch>& stretches_;
  const std::vector<size_t> order_;
  std::vector<DigestText>& results_;
  size_t nextStretch_ = 0;
  std::array<Lanes, 4> state_{};
  std::array<std::optional<Stretch>, kLanes> lanes_;
  std::array<size_t, kLanes> owner_{};
};

void LaneScheduler::refill(size_t lane) {
  lanes_[lane].reset();
  if (nextStretch_ == order_.size())
    return;
  owner_[lane] = order_[nextStretch_++];
  lanes_[lane].emplace(stretches_[owner_[lane]]);
  for (size_t word = 0; word < 4; ++word)
    state_[word][lane] = kInitialState[word];
}

size_t LaneScheduler::busyLanes() const {
  size_t busy = 0;
  for (const std::optional<Stretch>& lane : lanes_)
    busy += lane.has_value();
  return busy;
}

void LaneScheduler::run() {
  for (size_t lane = 0; lane < kLanes; ++lane)
    refill(lane);
  static constexpr std::array<uint8_t, 64> kNoBlock{};
  while (busyLanes() > 1) {
    std::array<const uint8_t*, kLanes> blocks;
    for (size_t lane = 0; lane < kLanes; ++lane)
      blocks[lane] = lanes_[lane] ? lanes_[lane]->nextBlock() : kNoBlock.data();
    transformLanes(state_, blocks);
    for (size_t lane = 0; lane < kLanes; ++lane) {
      while (lanes_[lane] && lanes_[lane]->done()) {
        results_[owner_[lane]] = textOf(laneState(lane));
        refill(lane);
      }
    }
  }
  for (size_t lane = 0; lane < kLanes; ++lane) {
    if (lanes_[lane])
      results_[owner_[lane]] = textOf(md5(*lanes_[lane], laneState(lane)));
  }
}

}  // namespace

DigestText digest(const char16_t* first, size_t length) {
  Stretch stretch({TextView(first, length), TextView()});
  return textOf(md5(stretch, kInitialState));
}

std::vector<DigestText> digests(const std::vector<TextView>& stretches) {
  std::vector<JoinedStretch> whole;
  whole.reserve(stretches.size());
  for (TextView stretch : stretches)
    whole.push_back({stretch, TextView()});
  return digests(whole);
}

std::vector<DigestText> digests(const std::vector<JoinedStretch>& stretches) {
  std::vector<DigestText> results(stretches.size());
  LaneScheduler(stretches, results).run();
  return results;
}

void DigestBatch::add(JoinedStretch stretch, DigestText& result) {
  stretches_.push_back(stretch);
  results_.push_back(&result);
}

void DigestBatch::run() {
  std::vector<DigestText> found = digests(stretches_);
  for (size_t i = 0; i < found.size(); ++i)
    *results_[i] = std::move(found[i]);
  stretches_.clear();
  results_.clear();
}

}  // namespace brenn
