// The MD5 block function written once over a word and over vectors of words, and its kernels.
#include "analyzer/md5_lanes.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "analyzer/cpu_features.h"
#include "analyzer/md5_steps.h"

namespace brenn {
namespace {

using md5_steps::transformWords;

// Vectors are passed among the kernels' inlined functions only (md5_steps.h).
#pragma GCC diagnostic ignored "-Wpsabi"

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
  md5_steps::keepApart(value.first);
  md5_steps::keepApart(value.second);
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
