// MD5 digests of UTF-16 little-endian stretches: their blocks and padding, many stretches spread
// over the scalar pair and a kernel's lanes, and the 8-4-4-4-12 text form.
#include "analyzer/digest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace brenn {
namespace {

using platform::TextView;

// The last one or two blocks of a stretch of `count` units: the `restCount` units after its full
// blocks, the 0x80 byte, zeros and the length in bits; returns how many blocks it filled.
size_t paddingBlocks(const char16_t* rest, size_t restCount, size_t count,
                     std::array<uint8_t, 128>& blocks) {
  // The units' bytes lie in memory low byte first, as the block takes them.
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a unit's low byte comes first");
  blocks.fill(0);
  if (restCount > 0)
    std::memcpy(blocks.data(), rest, 2 * restCount);
  size_t filled = 2 * restCount;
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

}  // namespace

// The texts kept for one group of stretches, and how many of its stretches are not done yet.
struct DigestBatch::Group {
  size_t left = 0;
  std::vector<std::shared_ptr<const void>> owners;
};

namespace {

// One stretch on its way to its digest: its blocks, where its digest goes, and the group it
// counts in, if any.
struct Job {
  StretchRuns runs;
  DigestText* result = nullptr;
  DigestBatch::Group* group = nullptr;
};

// Sorts the jobs by their blocks, most first, so that the lanes run out of work at about the same
// time.
void sortLongestFirst(std::vector<Job>& jobs) {
  std::sort(jobs.begin(), jobs.end(), [](const Job& left, const Job& right) {
    return left.runs.blocks() > right.runs.blocks();
  });
}

// The lanes of a kernel, each taking the next job of a queue when its own is done, and able to
// stop and go on later with the jobs in them. A vector lane's steps wait on each other longer
// than a scalar word's, so when two stretches are left they go through the scalar pair. Between
// two changes of stretch, the lanes step through their runs of blocks with nothing but the
// pointers to move.
class Lanes {
 public:
  explicit Lanes(Md5Kernel kernel)
      : kernel_(kernel), fullWidth_(std::max<size_t>(md5Lanes(kernel), 2)) {
    for (size_t lane = 0; lane < kMaxMd5Lanes; ++lane)
      setIdle(lane);
  }

  /// When a run of the lanes stops.
  enum class Until {
    /// A lane has nothing to do and the queue is empty.
    kLaneIdle,
    /// The group is done.
    kGroupDone,
    /// Every job is done.
    kAllDone,
  };

  /// Runs the jobs of `queue` on `width` lanes, at most the kernel's, until `until` and `group`
  /// say so; two lanes are the pair's.
  void run(std::deque<Job>& queue, size_t width, Until until, const DigestBatch::Group* group);
  size_t width() const { return fullWidth_; }
  bool idle() const { return busy_ == 0; }

 private:
  static constexpr size_t kNone = ~size_t{0};

  bool busy(size_t lane) const { return jobs_[lane].result != nullptr; }
  void setIdle(size_t lane);
  // Gives lane `lane` the next job of `queue`, or leaves it idle when none is left.
  void refill(size_t lane, std::deque<Job>& queue);
  // Sets the lane's run to the one from its block `block` on.
  void startRun(size_t lane, size_t block);
  // Moves on the lanes whose run is over: to their next run, or to a new job.
  void endRuns(std::deque<Job>& queue);
  // Writes the digest of the lane's job and counts it done in its group.
  void finish(size_t lane);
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

  const Md5Kernel kernel_;
  const size_t fullWidth_;
  size_t width_ = 0;
  size_t busy_ = 0;
  Md5LaneState state_{};
  // Of each lane: its job (none has a result), the block after its run, the next block and how
  // many of its run are left (kNone when idle), and the stride of its next block (0 when idle).
  std::array<Job, kMaxMd5Lanes> jobs_;
  std::array<size_t, kMaxMd5Lanes> runEnd_{};
  std::array<const uint8_t*, kMaxMd5Lanes> blocks_{};
  std::array<size_t, kMaxMd5Lanes> left_{};
  std::array<size_t, kMaxMd5Lanes> stride_{};
  std::array<BlockRoom, kMaxMd5Lanes> rooms_;
};

// An idle lane reads a block of zeros.
constexpr std::array<uint8_t, 64> kNoBlock{};

void Lanes::run(std::deque<Job>& queue, size_t width, Until until,
                const DigestBatch::Group* group) {
  // Lanes past the pair's are idle when the width grows again.
  width_ = std::min(width, fullWidth_);
  for (size_t lane = 0; lane < width_; ++lane) {
    if (!busy(lane))
      refill(lane, queue);
  }
  while (busy_ > 0) {
    if (until == Until::kLaneIdle && busy_ < width_)
      return;
    if (until == Until::kGroupDone && group->left == 0)
      return;
    if (busy_ <= 2 && width_ > 2 && queue.empty())
      narrowToPair();
    size_t steps = kNone;
    for (size_t lane = 0; lane < width_; ++lane)
      steps = std::min(steps, left_[lane]);
    step(steps);
    endRuns(queue);
  }
}

void Lanes::setIdle(size_t lane) {
  jobs_[lane].result = nullptr;
  blocks_[lane] = kNoBlock.data();
  left_[lane] = kNone;
  stride_[lane] = 0;
}

void Lanes::refill(size_t lane, std::deque<Job>& queue) {
  if (queue.empty()) {
    setIdle(lane);
    return;
  }
  jobs_[lane] = queue.front();
  queue.pop_front();
  setLaneState(lane, kMd5InitialState);
  startRun(lane, 0);
  ++busy_;
}

void Lanes::startRun(size_t lane, size_t block) {
  const BlockRun run = jobs_[lane].runs.runAt(block, rooms_[lane]);
  blocks_[lane] = run.first;
  left_[lane] = run.count;
  runEnd_[lane] = block + run.count;
  stride_[lane] = 64;
}

void Lanes::endRuns(std::deque<Job>& queue) {
  for (size_t lane = 0; lane < width_; ++lane) {
    while (left_[lane] == 0) {
      if (runEnd_[lane] < jobs_[lane].runs.blocks()) {
        startRun(lane, runEnd_[lane]);
        continue;
      }
      finish(lane);
      refill(lane, queue);
    }
  }
}

void Lanes::finish(size_t lane) {
  Job& job = jobs_[lane];
  *job.result = textOf(laneState(lane));
  if (job.group && --job.group->left == 0)
    job.group->owners.clear();
  --busy_;
}

void Lanes::narrowToPair() {
  size_t to = 0;
  for (size_t lane = 0; lane < width_; ++lane) {
    if (!busy(lane))
      continue;
    if (lane != to) {
      // The run starts again from the lane's next block, so that a copied block is copied into
      // its new lane's room.
      const size_t block = runEnd_[lane] - left_[lane];
      jobs_[to] = jobs_[lane];
      setLaneState(to, laneState(lane));
      startRun(to, block);
      setIdle(lane);
    }
    ++to;
  }
  width_ = 2;
  for (size_t lane = to; lane < width_; ++lane)
    setIdle(lane);
}

void Lanes::step(size_t steps) {
  if (width_ > 2) {
    const size_t width = width_;
    for (size_t i = 0; i < steps; ++i) {
      md5Blocks(kernel_, state_, blocks_.data());
      // The blocks a few steps on are asked for early: the lanes read as many places at once as
      // there are lanes, more than the processor follows by itself.
      for (size_t lane = 0; lane < width; ++lane) {
        blocks_[lane] += stride_[lane];
        __builtin_prefetch(blocks_[lane] + 4 * stride_[lane]);
      }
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
    const size_t lane = busy(0) ? 0 : 1;
    Md5State state = laneState(lane);
    for (size_t i = 0; i < steps; ++i)
      md5Block(state, blocks_[lane] + 64 * i);
    setLaneState(lane, state);
    blocks_[lane] += 64 * steps;
  }
  for (size_t lane = 0; lane < width_; ++lane) {
    if (busy(lane))
      left_[lane] -= steps;
  }
}

// How many of the longest jobs, which come first, the pair should take while the lanes take the
// others: a long stretch takes less time on the pair than in a lane, as long as the others keep
// the lanes busy; by the estimated time of both parts.
size_t pairShare(const std::vector<Job>& jobs, Md5Kernel kernel) {
  double all = 0;
  for (const Job& job : jobs)
    all += job.runs.blocks();
  const double lanes = md5Lanes(kernel);
  double taken = 0;
  size_t best = 0;
  double bestCost = 0;
  for (size_t share = 0; share <= jobs.size(); ++share) {
    const double longestTaken = share > 0 ? jobs[0].runs.blocks() : 0;
    const double longestLeft = share < jobs.size() ? jobs[share].runs.blocks() : 0;
    // The pair runs both lanes while the others keep up with the longest, which otherwise
    // finishes alone at the pace of one stream.
    const double pair = std::max(longestTaken + (kMd5PairCost - 1) * (taken - longestTaken),
                                 taken * kMd5PairCost / 2);
    const double cost = pair + md5CallCost(kernel) * std::max(longestLeft, (all - taken) / lanes);
    if (share == 0 || cost < bestCost) {
      best = share;
      bestCost = cost;
    }
    if (share < jobs.size())
      taken += longestLeft;
  }
  return best;
}

// Runs the jobs, longest first, in two parts: the pair takes its share of the longest ones, and
// the lanes the rest.
void runAll(std::vector<Job> jobs, Lanes& lanes, Md5Kernel kernel) {
  sortLongestFirst(jobs);
  const size_t share = pairShare(jobs, kernel);
  std::deque<Job> paired(jobs.begin(), jobs.begin() + share);
  lanes.run(paired, 2, Lanes::Until::kAllDone, nullptr);
  std::deque<Job> rest(jobs.begin() + share, jobs.end());
  lanes.run(rest, lanes.width(), Lanes::Until::kAllDone, nullptr);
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
  std::vector<Job> jobs;
  jobs.reserve(stretches.size());
  for (size_t i = 0; i < stretches.size(); ++i)
    jobs.push_back({StretchRuns(stretches[i]), &results[i], nullptr});
  Lanes lanes(kernel);
  runAll(std::move(jobs), lanes, kernel);
  return results;
}

// What the batch has been given and not digested yet, and the lanes that take it.
struct DigestBatch::Work {
  explicit Work(Md5Kernel kernel) : kernel(kernel), lanes(kernel) {}

  const Md5Kernel kernel;
  // Of the group not ended yet.
  std::vector<Job> open;
  std::vector<std::shared_ptr<const void>> openOwners;
  // The jobs of the ended groups no lane has taken yet, and the groups not let go of yet, the
  // first of them numbered firstGroup.
  std::deque<Job> queue;
  std::deque<Group> groups;
  size_t firstGroup = 0;
  Lanes lanes;
};

DigestBatch::DigestBatch() = default;

DigestBatch::~DigestBatch() = default;

DigestBatch::Work& DigestBatch::work() {
  if (!work_)
    work_ = std::make_unique<Work>(chosenMd5Kernel());
  return *work_;
}

void DigestBatch::add(JoinedStretch stretch, DigestText& result) {
  work().open.push_back({StretchRuns(stretch), &result, nullptr});
}

void DigestBatch::keep(std::shared_ptr<const void> owner) {
  work().openOwners.push_back(std::move(owner));
}

size_t DigestBatch::endGroup() {
  Work& work = this->work();
  // The groups done and reported on are let go of; a lane's job never points to them.
  while (!work.groups.empty() && work.groups.front().left == 0) {
    work.groups.pop_front();
    ++work.firstGroup;
  }
  Group& group = work.groups.emplace_back();
  group.left = work.open.size();
  if (group.left > 0)
    group.owners = std::move(work.openOwners);
  work.openOwners.clear();
  sortLongestFirst(work.open);
  for (Job& job : work.open) {
    job.group = &group;
    work.queue.push_back(job);
  }
  work.open.clear();
  return work.firstGroup + work.groups.size() - 1;
}

void DigestBatch::runWhileFull() {
  if (work_)
    work_->lanes.run(work_->queue, work_->lanes.width(), Lanes::Until::kLaneIdle, nullptr);
}

void DigestBatch::runUntilDone(size_t group) {
  if (!isDone(group)) {
    work_->lanes.run(work_->queue, work_->lanes.width(), Lanes::Until::kGroupDone,
                     &work_->groups[group - work_->firstGroup]);
  }
}

bool DigestBatch::isDone(size_t group) const {
  return !work_ || group < work_->firstGroup || work_->groups[group - work_->firstGroup].left == 0;
}

void DigestBatch::run() {
  if (!work_)
    return;
  Work& work = *work_;
  endGroup();
  if (work.lanes.idle()) {
    // Nothing has started: all of it can be ordered longest first and shared with the pair.
    runAll(std::vector<Job>(work.queue.begin(), work.queue.end()), work.lanes, work.kernel);
    work.queue.clear();
  } else {
    work.lanes.run(work.queue, work.lanes.width(), Lanes::Until::kAllDone, nullptr);
  }
  work.firstGroup += work.groups.size();
  work.groups.clear();
}

}  // namespace brenn
