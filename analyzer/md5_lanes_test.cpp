// Tests of the MD5 kernels' block function against the scalar one, lane by lane.
#include "analyzer/md5_lanes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "analyzer/md5_kernel_param.h"

namespace brenn {
namespace {

// Every lane gets a state and a block of its own, so that a lane reading another's words or
// state, or a word put in the wrong place by the transpose, shows; the columns past the kernel's
// lanes stay as they were.
TEST_P(EachMd5Kernel, EveryLaneMatchesTheScalarBlockFunction) {
  std::mt19937 random(7);
  const size_t lanes = md5Lanes(GetParam());
  for (int round = 0; round < 50; ++round) {
    std::vector<uint8_t> bytes(64 * kMaxMd5Lanes);
    for (uint8_t& byte : bytes)
      byte = static_cast<uint8_t>(random());
    Md5LaneState state;
    for (auto& row : state) {
      for (uint32_t& word : row)
        word = random();
    }
    std::vector<const uint8_t*> blocks;
    for (size_t lane = 0; lane < kMaxMd5Lanes; ++lane)
      blocks.push_back(bytes.data() + 64 * lane);
    const Md5LaneState before = state;
    md5Blocks(GetParam(), state, blocks.data());
    for (size_t lane = 0; lane < kMaxMd5Lanes; ++lane) {
      Md5State expected = {before[0][lane], before[1][lane], before[2][lane], before[3][lane]};
      if (lane < lanes)
        md5Block(expected, blocks[lane]);
      const Md5State found = {state[0][lane], state[1][lane], state[2][lane], state[3][lane]};
      EXPECT_EQ(found, expected) << "lane " << lane << ", round " << round;
    }
  }
}

TEST(Md5BlockPair, MatchesTwoScalarBlocks) {
  std::mt19937 random(11);
  for (int round = 0; round < 50; ++round) {
    std::array<uint8_t, 128> bytes;
    for (uint8_t& byte : bytes)
      byte = static_cast<uint8_t>(random());
    Md5State first, second;
    for (size_t word = 0; word < 4; ++word) {
      first[word] = random();
      second[word] = random();
    }
    Md5State expectedFirst = first, expectedSecond = second;
    md5Block(expectedFirst, bytes.data());
    md5Block(expectedSecond, bytes.data() + 64);
    md5BlockPair(first, bytes.data(), second, bytes.data() + 64);
    EXPECT_EQ(first, expectedFirst) << round;
    EXPECT_EQ(second, expectedSecond) << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, EachMd5Kernel, testing::ValuesIn(kMd5Kernels), kernelTestName);

}  // namespace
}  // namespace brenn
