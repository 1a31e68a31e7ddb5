// Tests of text positions: the protocol's line ends against the analyzer's, columns in both units.
#include "lsp/text_positions.h"

#include <gtest/gtest.h>

#include <string>

namespace lsp {
namespace {

std::string dump(const TextPlace& place) {
  return std::to_string(place.line) + ":" + std::to_string(place.utf16) + "/" +
         std::to_string(place.utf8);
}

TEST(LineTable, PlacesOfBytesUnderEveryLineEnd) {
  // "Я" is two bytes and one unit, "𝄞" four bytes and two units; a lone "\r" ends a protocol
  // line but not an analyzer's.
  const std::string text =
      "\xEF\xBB\xBF"
      "a\r\nЯb\rc𝄞d\ne";
  const LineTable lines(text);
  struct Case {
    size_t offset;
    const char* place;
  };
  const Case cases[] = {
      {3, "0:0/0"},  {4, "0:1/1"},  {6, "1:0/0"},  {8, "1:1/2"},
      {10, "2:0/0"}, {11, "2:1/1"}, {15, "2:3/5"}, {17, "3:0/0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dump(lines.placeOf(c.offset)), c.place) << "offset " << c.offset;
  EXPECT_EQ(lines.lineCount(), 4);
  EXPECT_EQ(lines.analyzerLine(1), "a");
  EXPECT_EQ(lines.analyzerLine(2), "Яb\rc𝄞d");
  EXPECT_EQ(lines.analyzerLine(3), "e");
  EXPECT_EQ(lines.analyzerLine(4), "");
  EXPECT_EQ(dump(lines.placeOf(lines.analyzerLineOffset(3))), "3:0/0");
  EXPECT_EQ(dump(lines.lineEnd(0)), "0:1/1");
  EXPECT_EQ(dump(lines.lineEnd(2)), "2:4/6");
}

TEST(TextSpan, HoldsItsEndsInTheAgreedUnits) {
  const TextSpan span{{2, 3, 6}, {2, 5, 10}};
  EXPECT_TRUE(span.holds(2, 3, PositionEncoding::Utf16));
  EXPECT_TRUE(span.holds(2, 5, PositionEncoding::Utf16));
  EXPECT_FALSE(span.holds(2, 6, PositionEncoding::Utf16));
  EXPECT_FALSE(span.holds(2, 5, PositionEncoding::Utf8));
  EXPECT_TRUE(span.holds(2, 10, PositionEncoding::Utf8));
  EXPECT_FALSE(span.holds(1, 4, PositionEncoding::Utf16));
}

}  // namespace
}  // namespace lsp
