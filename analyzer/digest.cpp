// MD5 digests of UTF-16 little-endian stretches: their blocks and padding, many stretches spread
// over the scalar pair and a kernel's lanes, and the 8-4-4-4-12 text form.
#include "analyzer/digest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace brenn {
namespace {

using platform::TextView;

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

DigestText textOf(const Md5State& state) {
  DigestText text(36, u'-');
  char16_t* const out = text.data();
  for (size_t i = 0; i < 16; ++i) {
    const auto byte = static_cast<uint8_t>(state[i / 4] >> (8 * (i % 4)));
    std::memcpy(out + kDigitPlaces[i], kDigitPairs[byte].data(), sizeof kDigitPairs[byte]);
  }
  return text;
}

size_t lengthOf(const JoinedStretch& stretch) { return stretch.head.size() + stretch.tail.size(); }

const uint8_t* bytesOf(const char16_t* units) { return reinterpret_cast<const uint8_t*>(units); }

// How many blocks the block function runs on a stretch of `count` units: the full ones, and one
// or two for the rest with the 0x80 byte and the length.
size_t blocksOf(size_t count) { return (2 * count + 8) / 64 + 1; }

// Blocks that follow each other in memory, which the block function takes one after the other
// with no test between them.
struct BlockRun {
  const uint8_t* first = nullptr;
  size_t count = 0;
};

// Room for the blocks of a stretch that are not in its text as they stand: the one across the
// join of the pieces, or the rest with the padding.
using BlockRoom = std::array<uint8_t, 128>;

// The blocks of one stretch as runs: the full blocks of the head and of the tail straight from
// the text, the block across their join and the last one or two, with the padding, copied.
class StretchRuns {
 public:
  StretchRuns() = default;
  explicit StretchRuns(const JoinedStretch& pieces)
      : head_(pieces.head),
        tail_(pieces.tail),
        fullBlocks_(lengthOf(pieces) / 32),
        blocks_(blocksOf(lengthOf(pieces))) {}

  size_t blocks() const { return blocks_; }
  /// The run from block `block` on, which must be one of the stretch's; a copied block is
  /// written to `room`, which the run points into then.
  BlockRun runAt(size_t block, BlockRoom& room) const;

 private:
  // Copies `count` units of the joined text from unit `from` on to `out`.
  void copyUnits(size_t from, size_t count, char16_t* out) const;

  TextView head_;
  TextView tail_;
  size_t fullBlocks_ = 0;
  size_t blocks_ = 0;
};

BlockRun StretchRuns::runAt(size_t block, BlockRoom& room) const {
  const size_t first = 32 * block;
  if (block >= fullBlocks_) {
    std::array<char16_t, 32> rest;
    const size_t restCount = lengthOf({head_, tail_}) - 32 * fullBlocks_;
    copyUnits(32 * fullBlocks_, restCount, rest.data());
    paddingBlocks(rest.data(), restCount, lengthOf({head_, tail_}), room);
    return {room.data() + 64 * (block - fullBlocks_), blocks_ - block};
  }
  if (first + 32 <= head_.size())
    return {bytesOf(head_.data() + first), std::min(head_.size() / 32, fullBlocks_) - block};
  if (first >= head_.size())
    return {bytesOf(tail_.data() + (first - head_.size())), fullBlocks_ - block};
  auto* const across = reinterpret_cast<char16_t*>(room.data());
  copyUnits(first, 32, across);
  return {room.data(), 1};
}

void StretchRuns::copyUnits(size_t from, size_t count, char16_t* out) const {
  const size_t fromHead = from < head_.size() ? std::min(count, head_.size() - from) : 0;
  if (fromHead > 0)
    out = std::copy_n(head_.data() + from, fromHead, out);
  if (fromHead < count)
    std::copy_n(tail_.data() + (from + fromHead - head_.size()), count - fromHead, out);
}

// The stretches by their blocks, most first, equal ones in their order: each as its blocks
// above the index.
std::vector<uint64_t> longestFirst(const std::vector<JoinedStretch>& stretches) {
  std::vector<uint64_t> order(stretches.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = uint64_t{blocksOf(lengthOf(stretches[i]))} << 32 | (0xffffffffu - i);
  std::sort(order.begin(), order.end(), std::greater<uint64_t>());
  return order;
}

size_t indexIn(uint64_t ordered) { return 0xffffffffu - (ordered & 0xffffffffu); }
size_t blocksIn(uint64_t ordered) { return ordered >> 32; }

// Runs the stretches, longest first, in two parts. A vector lane's steps wait on each other
// longer than a scalar word's, so a long stretch takes less time on the scalar function than in a
// lane: the longest ones go two at a time through the scalar pair, as long as that shortens the
// whole, and the others share the kernel's lanes, each lane taking the next stretch when its own
// is done so that the lanes run out of work at about the same time; the last two go through the
// pair again. Between two changes of stretch, the lanes step through their runs of blocks with
// nothing but the pointers to move.
class LaneScheduler {
 public:
  LaneScheduler(const std::vector<JoinedStretch>& stretches, Md5Kernel kernel,
                DigestText* const* results)
      : stretches_(stretches),
        order_(longestFirst(stretches)),
        kernel_(kernel),
        results_(results) {}

  void run() {
    const size_t share = pairShare();
    runLanes(0, share, 2);
    runLanes(share, order_.size(), std::max<size_t>(md5Lanes(kernel_), 2));
  }

 private:
  static constexpr size_t kIdle = ~size_t{0};

  // How many of the longest stretches the pair takes, by the estimated time of both parts.
  size_t pairShare() const;
  // The stretches order_[first] up to order_[end] on `width` lanes; two lanes are the pair's.
  void runLanes(size_t first, size_t end, size_t width);
  // Gives lane `lane` the next stretch, or leaves it idle when none is left.
  void refill(size_t lane);
  // Sets the lane's run to the one from its block `block` on.
  void startRun(size_t lane, size_t block);
  // Moves on the lanes whose run is over: to their next run, or to a new stretch.
  void endRuns();
  // Moves the busy lanes, at most two, to the pair's.
  void narrowToPair();
  // Runs `steps` blocks on every busy lane.
  void step(size_t steps);
  Md5State laneState(size_t lane) const {
    return {state_[0][lane], state_[1][lane], state_[2][lane], state_[3][lane]};
  }
  void setLaneState(size_t lane, const Md5State& state) {
    for (size_t word = 0; word < 4; ++word)
      state_[word][lane] = state[word];
  }

  const std::vector<JoinedStretch>& stretches_;
  const std::vector<uint64_t> order_;
  const Md5Kernel kernel_;
  DigestText* const* const results_;
  size_t next_ = 0;
  size_t end_ = 0;
  size_t width_ = 0;
  size_t busy_ = 0;
  Md5LaneState state_{};
  // Of each lane: the stretch it runs (kIdle for none), its blocks, the block after its run, the
  // next block and how many of its run are left, and the stride of its next block (0 when idle).
  std::array<size_t, kMaxMd5Lanes> owner_{};
  std::array<StretchRuns, kMaxMd5Lanes> runs_;
  std::array<size_t, kMaxMd5Lanes> runEnd_{};
  std::array<const uint8_t*, kMaxMd5Lanes> blocks_{};
  std::array<size_t, kMaxMd5Lanes> left_{};
  std::array<size_t, kMaxMd5Lanes> stride_{};
  std::array<BlockRoom, kMaxMd5Lanes> rooms_;
};

// An idle lane reads a block of zeros.
constexpr std::array<uint8_t, 64> kNoBlock{};

size_t LaneScheduler::pairShare() const {
  double all = 0;
  for (uint64_t ordered : order_)
    all += blocksIn(ordered);
  const double lanes = md5Lanes(kernel_);
  double taken = 0;
  size_t best = 0;
  double bestCost = 0;
  for (size_t share = 0; share <= order_.size(); ++share) {
    const double longestTaken = share > 0 ? blocksIn(order_[0]) : 0;
    const double longestLeft = share < order_.size() ? blocksIn(order_[share]) : 0;
    // The pair runs both lanes while the others keep up with the longest, which otherwise
    // finishes alone at the pace of one stream.
    const double pair = std::max(longestTaken + (kMd5PairCost - 1) * (taken - longestTaken),
                                 taken * kMd5PairCost / 2);
    const double cost = pair + md5CallCost(kernel_) * std::max(longestLeft, (all - taken) / lanes);
    if (share == 0 || cost < bestCost) {
      best = share;
      bestCost = cost;
    }
    if (share < order_.size())
      taken += longestLeft;
  }
  return best;
}

void LaneScheduler::runLanes(size_t first, size_t end, size_t width) {
  next_ = first;
  end_ = end;
  width_ = width;
  for (size_t lane = 0; lane < width_; ++lane)
    refill(lane);
  while (busy_ > 0) {
    if (busy_ <= 2 && width_ > 2 && next_ == end_)
      narrowToPair();
    size_t steps = kIdle;
    for (size_t lane = 0; lane < width_; ++lane)
      steps = std::min(steps, left_[lane]);
    step(steps);
    endRuns();
  }
}

void LaneScheduler::refill(size_t lane) {
  if (next_ == end_) {
    owner_[lane] = kIdle;
    blocks_[lane] = kNoBlock.data();
    left_[lane] = kIdle;
    stride_[lane] = 0;
    return;
  }
  owner_[lane] = indexIn(order_[next_++]);
  runs_[lane] = StretchRuns(stretches_[owner_[lane]]);
  setLaneState(lane, kMd5InitialState);
  startRun(lane, 0);
  ++busy_;
}

void LaneScheduler::startRun(size_t lane, size_t block) {
  const BlockRun run = runs_[lane].runAt(block, rooms_[lane]);
  blocks_[lane] = run.first;
  left_[lane] = run.count;
  runEnd_[lane] = block + run.count;
  stride_[lane] = 64;
}

void LaneScheduler::endRuns() {
  for (size_t lane = 0; lane < width_; ++lane) {
    while (left_[lane] == 0) {
      if (runEnd_[lane] < runs_[lane].blocks()) {
        startRun(lane, runEnd_[lane]);
        continue;
      }
      *results_[owner_[lane]] = textOf(laneState(lane));
      --busy_;
      refill(lane);
    }
  }
}

void LaneScheduler::narrowToPair() {
  size_t to = 0;
  for (size_t lane = 0; lane < width_; ++lane) {
    if (owner_[lane] == kIdle)
      continue;
    if (lane != to) {
      // The run starts again from the lane's next block, so that a copied block is copied into
      // its new lane's room.
      const size_t block = runEnd_[lane] - left_[lane];
      owner_[to] = owner_[lane];
      runs_[to] = runs_[lane];
      setLaneState(to, laneState(lane));
      startRun(to, block);
      owner_[lane] = kIdle;
    }
    ++to;
  }
  width_ = 2;
  for (size_t lane = to; lane < width_; ++lane) {
    owner_[lane] = kIdle;
    blocks_[lane] = kNoBlock.data();
    left_[lane] = kIdle;
    stride_[lane] = 0;
  }
}

void LaneScheduler::step(size_t steps) {
  if (width_ > 2) {
    for (size_t i = 0; i < steps; ++i) {
      md5Blocks(kernel_, state_, blocks_.data());
      for (size_t lane = 0; lane < width_; ++lane)
        blocks_[lane] += stride_[lane];
    }
  } else if (busy_ == 2) {
    Md5State first = laneState(0), second = laneState(1);
    for (size_t i = 0; i < steps; ++i)
      md5BlockPair(first, blocks_[0] + 64 * i, second, blocks_[1] + 64 * i);
    setLaneState(0, first);
    setLaneState(1, second);
    blocks_[0] += 64 * steps;
    blocks_[1] += 64 * steps;
  } else {
    const size_t lane = owner_[0] == kIdle ? 1 : 0;
    Md5State state = laneState(lane);
    for (size_t i = 0; i < steps; ++i)
      md5Block(state, blocks_[lane] + 64 * i);
    setLaneState(lane, state);
    blocks_[lane] += 64 * steps;
  }
  for (size_t lane = 0; lane < width_; ++lane) {
    if (owner_[lane] != kIdle)
      left_[lane] -= steps;
  }
}

}  // namespace

DigestText digest(const char16_t* first, size_t length) {
  const StretchRuns runs({TextView(first, length), TextView()});
  Md5State state = kMd5InitialState;
  BlockRoom room;
  for (size_t block = 0; block < runs.blocks();) {
    const BlockRun run = runs.runAt(block, room);
    for (size_t i = 0; i < run.count; ++i)
      md5Block(state, run.first + 64 * i);
    block += run.count;
  }
  return textOf(state);
}

DigestText digestResumed(const Md5State& state, size_t hashedUnits, TextView rest) {
  const size_t fullBlocks = rest.size() / 32;
  Md5State resumed = state;
  for (size_t block = 0; block < fullBlocks; ++block)
    md5Block(resumed, bytesOf(rest.data() + 32 * block));
  std::array<uint8_t, 128> padding;
  const size_t restCount = rest.size() - 32 * fullBlocks;
  const size_t blocks =
      paddingBlocks(rest.data() + 32 * fullBlocks, restCount, hashedUnits + rest.size(), padding);
  for (size_t block = 0; block < blocks; ++block)
    md5Block(resumed, padding.data() + 64 * block);
  return textOf(resumed);
}

DigestText bytesDigest(std::string_view bytes) {
  const auto* const first = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t fullBlocks = bytes.size() / 64;
  Md5State state = kMd5InitialState;
  for (size_t block = 0; block < fullBlocks; ++block)
    md5Block(state, first + 64 * block);
  // The rest, the 0x80 byte, zeros and the length in bits, in one block or two.
  std::array<uint8_t, 128> padding{};
  const size_t rest = bytes.size() - 64 * fullBlocks;
  std::memcpy(padding.data(), first + 64 * fullBlocks, rest);
  padding[rest] = 0x80;
  const size_t used = rest + 1 > 56 ? 128 : 64;
  const uint64_t bitCount = 8 * static_cast<uint64_t>(bytes.size());
  for (int i = 0; i < 8; ++i)
    padding[used - 8 + i] = static_cast<uint8_t>(bitCount >> (8 * i));
  for (size_t offset = 0; offset < used; offset += 64)
    md5Block(state, padding.data() + offset);
  return textOf(state);
}

std::vector<DigestText> digests(const std::vector<TextView>& stretches, Md5Kernel kernel) {
  std::vector<JoinedStretch> whole;
  whole.reserve(stretches.size());
  for (TextView stretch : stretches)
    whole.push_back({stretch, TextView()});
  return digests(whole, kernel);
}

std::vector<DigestText> digests(const std::vector<JoinedStretch>& stretches, Md5Kernel kernel) {
  std::vector<DigestText> results(stretches.size());
  std::vector<DigestText*> places;
  places.reserve(results.size());
  for (DigestText& result : results)
    places.push_back(&result);
  LaneScheduler(stretches, kernel, places.data()).run();
  return results;
}

void DigestBatch::add(JoinedStretch stretch, DigestText& result) {
  stretches_.push_back(stretch);
  results_.push_back(&result);
}

void DigestBatch::run() {
  LaneScheduler(stretches_, chosenMd5Kernel(), results_.data()).run();
  stretches_.clear();
  results_.clear();
  owners_.clear();
}

}  // namespace brenn
