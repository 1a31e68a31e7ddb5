// MD5 digests of UTF-16 little-endian stretches: their blocks and padding, many stretches spread
// over the scalar pair and a kernel's lanes, and the 8-4-4-4-12 text form.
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

Md5State md5(Stretch& stretch, Md5State state) {
  while (!stretch.done())
    md5Block(state, stretch.nextBlock());
  return state;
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

// How many blocks the block function runs on a stretch of `count` units: the full ones, and one
// or two for the rest with the 0x80 byte and the length.
size_t blocksOf(size_t count) { return (2 * count + 8) / 64 + 1; }

// Runs the stretches, longest first, in two parts. A vector lane's steps wait on each other
// longer than a scalar word's, so a long stretch takes less time on the scalar function than in a
// lane: the longest ones go two at a time through the scalar pair, as long as that shortens the
// whole, and the others share the kernel's lanes, each lane taking the next stretch when its own
// is done so that the lanes run out of work at about the same time.
class LaneScheduler {
 public:
  LaneScheduler(const std::vector<JoinedStretch>& stretches, Md5Kernel kernel,
                std::vector<DigestText>& results)
      : stretches_(stretches),
        order_(longestFirst(stretches)),
        kernel_(kernel),
        results_(results) {}

  void run();

 private:
  // How many of the longest stretches the pair takes, by the estimated time of both parts.
  size_t pairShare() const;
  // The stretches up to order_[end] on two lanes, through the scalar pair.
  void runPair(size_t end);
  // The rest on the kernel's lanes.
  void runLanes();
  // Gives lane `lane` the next stretch, or leaves it empty when none is left.
  void refill(size_t lane);
  size_t busyLanes(size_t lanes) const;
  // Writes the digest of each of the first `lanes` lanes whose stretch is done, and refills it.
  void finishDone(size_t lanes);
  // Finishes the stretches left on the scalar function, the last ones whose lane would run alone.
  void finishAlone(size_t lanes);
  Md5State laneState(size_t lane) const {
    return {state_[0][lane], state_[1][lane], state_[2][lane], state_[3][lane]};
  }
  void setLaneState(size_t lane, const Md5State& state) {
    for (size_t word = 0; word < 4; ++word)
      state_[word][lane] = state[word];
  }

  const std::vector<JoinedStretch>& stretches_;
  const std::vector<size_t> order_;
  const Md5Kernel kernel_;
  std::vector<DigestText>& results_;
  size_t next_ = 0;
  size_t end_ = 0;
  Md5LaneState state_{};
  std::array<std::optional<Stretch>, kMaxMd5Lanes> stretchOfLane_;
  std::array<size_t, kMaxMd5Lanes> owner_{};
};

size_t LaneScheduler::pairShare() const {
  double all = 0;
  for (size_t index : order_)
    all += blocksOf(lengthOf(stretches_[index]));
  const double lanes = md5Lanes(kernel_);
  double taken = 0;
  size_t best = 0;
  double bestCost = 0;
  for (size_t share = 0; share <= order_.size(); ++share) {
    const double longestTaken = share > 0 ? blocksOf(lengthOf(stretches_[order_[0]])) : 0;
    const double longestLeft =
        share < order_.size() ? blocksOf(lengthOf(stretches_[order_[share]])) : 0;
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

void LaneScheduler::refill(size_t lane) {
  stretchOfLane_[lane].reset();
  if (next_ == end_)
    return;
  owner_[lane] = order_[next_++];
  stretchOfLane_[lane].emplace(stretches_[owner_[lane]]);
  setLaneState(lane, kMd5InitialState);
}

size_t LaneScheduler::busyLanes(size_t lanes) const {
  size_t busy = 0;
  for (size_t lane = 0; lane < lanes; ++lane)
    busy += stretchOfLane_[lane].has_value();
  return busy;
}

void LaneScheduler::finishDone(size_t lanes) {
  for (size_t lane = 0; lane < lanes; ++lane) {
    while (stretchOfLane_[lane] && stretchOfLane_[lane]->done()) {
      results_[owner_[lane]] = textOf(laneState(lane));
      refill(lane);
    }
  }
}

void LaneScheduler::finishAlone(size_t lanes) {
  for (size_t lane = 0; lane < lanes; ++lane) {
    while (stretchOfLane_[lane]) {
      results_[owner_[lane]] = textOf(md5(*stretchOfLane_[lane], laneState(lane)));
      refill(lane);
    }
  }
}

void LaneScheduler::runPair(size_t end) {
  end_ = end;
  refill(0);
  refill(1);
  while (busyLanes(2) == 2) {
    Md5State first = laneState(0), second = laneState(1);
    md5BlockPair(first, stretchOfLane_[0]->nextBlock(), second, stretchOfLane_[1]->nextBlock());
    setLaneState(0, first);
    setLaneState(1, second);
    finishDone(2);
  }
  finishAlone(2);
}

void LaneScheduler::runLanes() {
  end_ = order_.size();
  const size_t lanes = md5Lanes(kernel_);
  for (size_t lane = 0; lane < lanes; ++lane)
    refill(lane);
  // An idle lane reads a block of zeros.
  static constexpr std::array<uint8_t, 64> kNoBlock{};
  while (busyLanes(lanes) > 1) {
    std::array<const uint8_t*, kMaxMd5Lanes> blocks;
    for (size_t lane = 0; lane < lanes; ++lane)
      blocks[lane] = stretchOfLane_[lane] ? stretchOfLane_[lane]->nextBlock() : kNoBlock.data();
    md5Blocks(kernel_, state_, blocks.data());
    finishDone(lanes);
  }
  finishAlone(lanes);
}

void LaneScheduler::run() {
  runPair(pairShare());
  runLanes();
}

}  // namespace

DigestText digest(const char16_t* first, size_t length) {
  Stretch stretch({TextView(first, length), TextView()});
  return textOf(md5(stretch, kMd5InitialState));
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
  LaneScheduler(stretches, kernel, results).run();
  return results;
}

void DigestBatch::add(JoinedStretch stretch, DigestText& result) {
  stretches_.push_back(stretch);
  results_.push_back(&result);
}

void DigestBatch::run() {
  std::vector<DigestText> found = digests(stretches_, chosenMd5Kernel());
  for (size_t i = 0; i < found.size(); ++i)
    *results_[i] = std::move(found[i]);
  stretches_.clear();
  results_.clear();
  owners_.clear();
}

}  // namespace brenn
