// Tests of the search for either of two units.
#include "analyzer/unit_search.h"

#include <gtest/gtest.h>

namespace brenn {
namespace {

TEST(UnitSearch, FindsTheFirstOfEitherUnit) {
  struct Case {
    platform::Text text;
    size_t from;
    size_t found;
  };
  const Case cases[] = {
      {u"", 0, TextView::npos},
      {u"abc", 0, TextView::npos},
      // Every place of a group of four and the tail after the groups.
      {u"\"bcdefghij", 0, 0},
      {u"a\"cdefghij", 0, 1},
      {u"ab\ndefghij", 0, 2},
      {u"abc\"efghij", 0, 3},
      {u"abcdefg\nij", 0, 7},
      {u"abcdefgh\n", 0, 8},
      // The first of both, wherever the other stands in the group.
      {u"ab\n\"", 0, 2},
      {u"ab\"\n", 0, 2},
      {u"\"\"\"\"\"", 1, 1},
      {u"\"abcdefgh", 1, TextView::npos},
      // Units that differ from the wanted ones in one bit, and a wanted one in a high byte.
      {u"\u0022\u0122\u00A2\u0023\u0002\u000B\u0A0A\u220A", 1, TextView::npos},
      {u"\u0A0A\u000A", 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findEither(c.text, c.from, u'"', u'\n'), c.found)
        << platform::utf16ToUtf8(c.text) << " from " << c.from;
  }
}

}  // namespace
}  // namespace brenn
