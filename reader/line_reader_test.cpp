// Lines of an entry text: the skipped mark, line ends and decoding.
#include "reader/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvik {
namespace {

using platform::Text;

TEST(LineReader, Lines) {
  struct Case {
    std::string text;
    std::vector<Text> lines;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "a\r\nb\n",
       {u"a\r", u"b"}},
      {"\xEF\xBB\xBF"
       "one line",
       {u"one line"}},
      {"\xEF\xBB\xBF"
       "\n\nx",
       {u"", u"", u"x"}},
      {"abc\ndef", {u"", u"def"}},  // no mark: the first three bytes are lost all the same
      {"ab\ncdef", {u"cdef"}},      // ... the line feed among them too
      {"ab", {u"ab"}},              // fewer than three bytes: nothing skipped
      {"", {}},
      {"\xEF\xBB\xBF"
       "Имя\xff",
       {u"Имя\xFFFD"}},
      {std::string("\xEF\xBB\xBF"
                   "a\0b\nc",
                   8),
       {u"a", u"c"}},
  };
  for (const Case& c : cases) {
    LineReader reader(c.text);
    std::vector<Text> lines;
    while (reader.readLine())
      lines.push_back(reader.line());
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

}  // namespace
}  // namespace tarvik
