// Tests of context masks kept as stretches of lexems.
#include "analyzer/context_masks.h"

#include <gtest/gtest.h>

#include <string>

namespace brenn {
namespace {

// The masks of lexems 0..9, asked in the order given.
std::string masksOf(const ContextMasks& masks, const int32_t (&order)[10]) {
  std::string out(10, '?');
  for (int32_t i : order)
    out[i] = static_cast<char>('0' + masks.maskOf(i));
  return out;
}

TEST(ContextMasks, StretchesLastToTheNextInAnyOrderOfQuestions) {
  ContextMasks masks;
  constexpr int32_t kForward[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  constexpr int32_t kBackward[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  constexpr int32_t kScattered[10] = {7, 2, 9, 0, 5, 3, 8, 1, 6, 4};
  EXPECT_EQ(masksOf(masks, kForward), "0000000000") << "no pass yet";
  masks.setFrom(1, 7);
  masks.setFrom(3, 0);
  // A second stretch at the same lexem replaces the first: a directive line right after
  // another.
  masks.setFrom(3, 2);
  masks.setFrom(6, 0);
  masks.setFrom(7, 5);
  for (const auto* order : {&kForward, &kBackward, &kScattered, &kForward})
    EXPECT_EQ(masksOf(masks, *order), "0772220555");
  masks.clear();
  EXPECT_EQ(masksOf(masks, kScattered), "0000000000");
}

}  // namespace
}  // namespace brenn
