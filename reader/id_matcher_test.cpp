// The identifier automaton must find exactly what a plain substring search of each id finds.
#include "reader/id_matcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvik {
namespace {

using platform::Text;
using platform::TextView;

// The reference result: the indexes of the patterns that occur in the line, ascending because the
// loop runs in index order. A repeated pattern gives one index for each copy, and an empty pattern
// is found at offset 0 of any line, even an empty one.
std::vector<uint32_t> naive(const std::vector<TextView>& patterns, TextView line) {
  std::vector<uint32_t> found;
  for (uint32_t i = 0; i < patterns.size(); ++i) {
    if (line.find(patterns[i]) != TextView::npos)
      found.push_back(i);
  }
  return found;
}

TEST(IdMatcher, AgreesWithSubstringSearch) {
  // Overlapping ids, ids inside other ids, a repeated id and the empty id.
  const std::vector<TextView> patterns = {u"abc", u"bc",  u"c",   u"abcd", u"bca",
                                          u"bc",  u"xyz", u"ааб", u"б"};
  const std::vector<TextView> lines = {u"",      u"abc", u"abcabcd", u"zzbcazz", u"xyxyz",
                                       u"aаабб", u"cab", u"ab",      u"dcba",    u"bcbca"};
  IdMatcher matcher(patterns);
  std::vector<uint32_t> found;
  for (const TextView line : lines) {
    // The same vector serves all the lines, so the comparison holds only if findIn replaces what
    // the previous line left there.
    matcher.findIn(line, found);
    EXPECT_EQ(found, naive(patterns, line)) << platform::utf16ToUtf8(line);
  }
}

TEST(IdMatcher, EmptyIdIsInEveryLine) {
  const std::vector<TextView> patterns = {u"q", u""};
  IdMatcher matcher(patterns);
  std::vector<uint32_t> found;
  matcher.findIn(u"", found);
  EXPECT_EQ(found, std::vector<uint32_t>{1});
  matcher.findIn(u"qq", found);
  EXPECT_EQ(found, (std::vector<uint32_t>{0, 1}));
}

TEST(IdMatcher, RandomTextsOverASmallAlphabet) {
  // A fixed seed makes the texts the same on each run, so a failing round can be repeated.
  uint32_t state = 7;
  auto next = [&state](uint32_t range) {
    state = state * 1664525 + 1013904223;
    // The unsigned arithmetic wraps by definition. The low eight bits are dropped because they
    // repeat with short periods in such a generator.
    return (state >> 8) % range;
  };
  auto randomText = [&](size_t length) {
    Text text;
    for (size_t i = 0; i < length; ++i)
      text.push_back(u"abc"[next(3)]);
    return text;
  };
  for (int round = 0; round < 50; ++round) {
    std::vector<Text> owned;
    for (int i = 0; i < 8; ++i)
      owned.push_back(randomText(1 + next(4)));
    // The views point into the strings of `owned`, so they are taken after its last push_back; a
    // reallocation would leave earlier views dangling.
    const std::vector<TextView> patterns(owned.begin(), owned.end());
    IdMatcher matcher(patterns);
    std::vector<uint32_t> found;
    for (int i = 0; i < 10; ++i) {
      // Lengths run from 0 to 11, so empty lines and lines shorter than a pattern occur too.
      const Text line = randomText(next(12));
      matcher.findIn(line, found);
      ASSERT_EQ(found, naive(patterns, line)) << platform::utf16ToUtf8(line) << " round " << round;
    }
  }
}

}  // namespace
}  // namespace tarvik
