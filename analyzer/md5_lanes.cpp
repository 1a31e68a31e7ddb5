// The MD5 block function written once over a word and over vectors of words, and its kernels.
#include "analyzer/md5_lanes.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "analyzer/cpu_features.h"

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

// The word each of the 64 steps reads.
constexpr std::array<uint8_t, 64> kWordOrder = {
    0,  1,  2,  3,  4, 5, 6,  7, 8,  9,  10, 11, 12, 13, 14, 15, 1, 6,  11, 0, 5, 10,
    15, 4,  9,  14, 3, 8, 13, 2, 7,  12, 5,  8,  11, 14, 1,  4,  7, 10, 13, 0, 3, 6,
    9,  12, 15, 2,  0, 7, 14, 5, 12, 3,  10, 1,  8,  15, 6,  13, 4, 11, 2,  9};

// A block's words are its bytes read little-endian, which is how they lie in memory here.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a word's low byte comes first");

// The block function is written once for a word and for a vector of words, one per lane: the
// operators are the same on both. Each kernel below is compiled for its instruction set with
// everything it calls inlined into it, so the vector code never crosses a call and how a target
// without the wide registers passes vectors to functions does not matter.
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

// An empty barrier that hides a value's origin from the optimiser. clang checks the register
// class of a vector operand before the kernel's instruction set applies, where the wide vectors
// fit none, so there the barrier holds back only scalar words.
inline void keepApart(uint32_t& value) { asm("" : "+r"(value)); }
#if defined(__clang__)
template <class Vector>
void keepApart(Vector&) {}
#else
template <class Vector>
void keepApart(Vector& value) {
  asm("" : "+v"(value));
}
#endif

// Step `Step` of 64; as a template argument it makes the constant, the word and the shift
// constants of the code rather than loads from tables.
template <int Step, class Word>
void step(Word& w, Word x, Word y, Word z, const Word* words) {
  constexpr int shift = kShifts[Step / 16 * 4 + Step % 4];
  // The sum that does not wait for x, kept apart so that the compiler does not fold it into the
  // chain that does.
  Word early = w + kSines[Step] + words[kWordOrder[Step]];
  keepApart(early);
  const Word sum = early + mix<Step / 16>(x, y, z);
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
void transformWords(Word* state, const Word* words) {
  Word a = state[0], b = state[1], c = state[2], d = state[3];
  allSteps(a, b, c, d, words, std::make_integer_sequence<int, 16>());
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

// Two words of two messages, so that the block function run on it interleaves their steps: the
// two chains of dependent steps then share the processor's integer units, which one chain leaves
// mostly idle.
struct TwoWords {
  uint32_t first;
  uint32_t second;
};

TwoWords operator+(TwoWords a, TwoWords b) { return {a.first + b.first, a.second + b.second}; }
TwoWords operator+(TwoWords a, uint32_t b) { return {a.first + b, a.second + b}; }
TwoWords operator^(TwoWords a, TwoWords b) { return {a.first ^ b.first, a.second ^ b.second}; }
TwoWords operator&(TwoWords a, TwoWords b) { return {a.first & b.first, a.second & b.second}; }
TwoWords operator|(TwoWords a, TwoWords b) { return {a.first | b.first, a.second | b.second}; }
TwoWords operator~(TwoWords a) { return {~a.first, ~a.second}; }
TwoWords operator<<(TwoWords a, int shift) { return {a.first << shift, a.second << shift}; }
TwoWords operator>>(TwoWords a, int shift) { return {a.first >> shift, a.second >> shift}; }
TwoWords& operator+=(TwoWords& a, TwoWords b) { return a = a + b; }
void keepApart(TwoWords& value) {
  keepApart(value.first);
  keepApart(value.second);
}

void scalarBlocks(Md5LaneState& state, const uint8_t* const* blocks) {
  Md5State lane = {state[0][0], state[1][0], state[2][0], state[3][0]};
  md5Block(lane, blocks[0]);
  for (size_t word = 0; word < 4; ++word)
    state[word][0] = lane[word];
}

#if defined(__x86_64__) || defined(__i386__)

// A vector of one word a lane; each width is spelled out, as a vector size that hangs on a
// template argument is not one the compilers agree on.
template <size_t Lanes>
struct LaneVector;
template <>
struct LaneVector<4> {
  using Type = uint32_t __attribute__((vector_size(16)));
};
template <>
struct LaneVector<8> {
  using Type = uint32_t __attribute__((vector_size(32)));
};
template <>
struct LaneVector<16> {
  using Type = uint32_t __attribute__((vector_size(64)));
};
template <size_t Lanes>
using LaneWords = typename LaneVector<Lanes>::Type;

// One stage of the transpose of Lanes x Lanes words, the rows being vectors: the off-diagonal
// Half x Half squares of each 2 Half x 2 Half square trade places. `low` is row i's new value and
// `high` row i + Half's, for an i below Half in its square; a shuffle's second vector counts from
// Lanes on.
template <size_t Lanes, size_t Half, size_t... Column>
void tradeSquares(LaneWords<Lanes>& low, LaneWords<Lanes>& high, std::index_sequence<Column...>) {
  const LaneWords<Lanes> a = low, b = high;
  low = __builtin_shufflevector(a, b, (Column & Half ? Lanes + Column - Half : Column)...);
  high = __builtin_shufflevector(a, b, (Column & Half ? Lanes + Column : Column + Half)...);
}

// Transposes the matrix whose rows are `rows`: afterwards row i holds what column i held. Each
// stage trades ever smaller squares, from halves of the matrix down to single words.
template <size_t Lanes, size_t Half = Lanes / 2>
void transpose(LaneWords<Lanes>* rows) {
  if constexpr (Half > 0) {
    for (size_t row = 0; row < Lanes; ++row) {
      if (!(row & Half))
        tradeSquares<Lanes, Half>(rows[row], rows[row + Half], std::make_index_sequence<Lanes>());
    }
    transpose<Lanes, Half / 2>(rows);
  }
}

// The block function on one block a lane. The 16 words of the blocks come in 16 / Lanes square
// pieces, lane by lane, and each is transposed into one vector per word.
template <size_t Lanes>
void laneBlocks(Md5LaneState& state, const uint8_t* const* blocks) {
  using Words = LaneWords<Lanes>;
  Words words[16];
  for (size_t piece = 0; piece < 16 / Lanes; ++piece) {
    Words* rows = words + Lanes * piece;
    for (size_t lane = 0; lane < Lanes; ++lane)
      std::memcpy(&rows[lane], blocks[lane] + sizeof(Words) * piece, sizeof(Words));
    transpose<Lanes>(rows);
  }
  Words lanes[4];
  for (size_t word = 0; word < 4; ++word)
    std::memcpy(&lanes[word], state[word].data(), sizeof(Words));
  transformWords(lanes, words);
  for (size_t word = 0; word < 4; ++word)
    std::memcpy(state[word].data(), &lanes[word], sizeof(Words));
}

// Each kernel is compiled for its instruction set, whatever the build targets, and runs only
// where cpuFeatures() says the processor has it.
__attribute__((target("sse2"), flatten)) void sse2Blocks(Md5LaneState& state,
                                                         const uint8_t* const* blocks) {
  laneBlocks<4>(state, blocks);
}

__attribute__((target("avx2"), flatten)) void avx2Blocks(Md5LaneState& state,
                                                         const uint8_t* const* blocks) {
  laneBlocks<8>(state, blocks);
}

__attribute__((target("avx512f"), flatten)) void avx512Blocks(Md5LaneState& state,
                                                              const uint8_t* const* blocks) {
  laneBlocks<16>(state, blocks);
}

#else

// Off x86 the vector kernels are never offered; the scalar one stands in so the table is whole.
constexpr auto sse2Blocks = scalarBlocks;
constexpr auto avx2Blocks = scalarBlocks;
constexpr auto avx512Blocks = scalarBlocks;

#endif

struct KernelRow {
  Md5Kernel kernel;
  std::string_view name;
  size_t lanes;
  // The time of one call against one block of the scalar function, as measured on a processor
  // of 2023 (one lane's steps wait on each other, and a vector lane waits longer than a scalar
  // word does); it only steers which stretches go to the lanes.
  double callCost;
  void (*blocks)(Md5LaneState&, const uint8_t* const*);
};

// ORDER Md5Kernel
constexpr std::array<KernelRow, kMd5Kernels.size()> kKernelRows = {{
    {Md5Kernel::Scalar, "scalar", 1, 1.0, scalarBlocks},
    {Md5Kernel::Sse2, "sse2", 4, 3.0, sse2Blocks},
    {Md5Kernel::Avx2, "avx2", 8, 2.5, avx2Blocks},
    {Md5Kernel::Avx512, "avx512", 16, 1.9, avx512Blocks},
}};

constexpr bool rowsInOrder() {
  for (size_t i = 0; i < kKernelRows.size(); ++i) {
    if (kKernelRows[i].kernel != kMd5Kernels[i] || kKernelRows[i].lanes > kMaxMd5Lanes)
      return false;
  }
  return true;
}
static_assert(rowsInOrder(), "one row per kernel, in the order of Md5Kernel");

const KernelRow& rowOf(Md5Kernel kernel) { return kKernelRows[static_cast<size_t>(kernel)]; }

Md5Kernel chooseKernel() {
  Md5Kernel chosen = Md5Kernel::Scalar;
  for (Md5Kernel kernel : kMd5Kernels) {
    if (md5KernelOffered(kernel))
      chosen = kernel;
  }
  const char* const asked = std::getenv("BRENN_MD5_KERNEL");
  for (Md5Kernel kernel : kMd5Kernels) {
    if (asked && md5KernelName(kernel) == asked && md5KernelOffered(kernel))
      chosen = kernel;
  }
  return chosen;
}

}  // namespace

size_t md5Lanes(Md5Kernel kernel) { return rowOf(kernel).lanes; }

double md5CallCost(Md5Kernel kernel) { return rowOf(kernel).callCost; }

std::string_view md5KernelName(Md5Kernel kernel) { return rowOf(kernel).name; }

bool md5KernelOffered(Md5Kernel kernel) {
  const CpuFeatures& features = cpuFeatures();
  switch (kernel) {
  case Md5Kernel::Scalar:
    return true;
  case Md5Kernel::Sse2:
    return features.sse2;
  case Md5Kernel::Avx2:
    return features.avx2;
  case Md5Kernel::Avx512:
    return features.avx512f;
  }
  return false;
}

Md5Kernel chosenMd5Kernel() {
  static const Md5Kernel chosen = chooseKernel();
  return chosen;
}

void md5Block(Md5State& state, const uint8_t* block) {
  std::array<uint32_t, 16> words;
  std::memcpy(words.data(), block, sizeof words);
  transformWords(state.data(), words.data());
}

void md5BlockPair(Md5State& first, const uint8_t* firstBlock, Md5State& second,
                  const uint8_t* secondBlock) {
  std::array<uint32_t, 16> firstWords, secondWords;
  std::memcpy(firstWords.data(), firstBlock, sizeof firstWords);
  std::memcpy(secondWords.data(), secondBlock, sizeof secondWords);
  std::array<TwoWords, 16> words;
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = {firstWords[i], secondWords[i]};
  std::array<TwoWords, 4> state;
  for (size_t i = 0; i < state.size(); ++i)
    state[i] = {first[i], second[i]};
  transformWords(state.data(), words.data());
  for (size_t i = 0; i < state.size(); ++i) {
    first[i] = state[i].first;
    second[i] = state[i].second;
  }
}

void md5Blocks(Md5Kernel kernel, Md5LaneState& state, const uint8_t* const* blocks) {
  rowOf(kernel).blocks(state, blocks);
}

}  // namespace brenn
