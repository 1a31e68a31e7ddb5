// Tests of incremental changes: positions past every kind of line end, in both encodings.
#include "lsp/text_edits.h"

#include <gtest/gtest.h>

namespace lsp {
namespace {

TEST(TextEdits, RangesReplacedAsTheProtocolCountsThem) {
  const std::string text = "Процедура А()\r\n\tБ();\rКонец\n𝔸 = 1;";
  const struct {
    int32_t startLine, startCharacter, endLine, endCharacter;
    const char* replacement;
    PositionEncoding encoding;
    const char* expected;
  } cases[] = {
      {0, 10, 0, 11, "Вв", PositionEncoding::Utf16, "Процедура Вв()\r\n\tБ();\rКонец\n𝔸 = 1;"},
      // The same place in UTF-8 units: ten Cyrillic letters and the space.
      {0, 19, 0, 21, "Вв", PositionEncoding::Utf8, "Процедура Вв()\r\n\tБ();\rКонец\n𝔸 = 1;"},
      // A lone CR ends a line, as CR LF and LF do.
      {2, 0, 2, 5, "КонецПроцедуры", PositionEncoding::Utf16,
       "Процедура А()\r\n\tБ();\rКонецПроцедуры\n𝔸 = 1;"},
      // A character outside the basic plane is two UTF-16 units.
      {3, 2, 3, 6, "", PositionEncoding::Utf16, "Процедура А()\r\n\tБ();\rКонец\n𝔸;"},
      // Across lines, and past the end of a line and of the text.
      {1, 1, 2, 99, "", PositionEncoding::Utf16, "Процедура А()\r\n\t\n𝔸 = 1;"},
      {9, 0, 9, 0, "\n", PositionEncoding::Utf16, "Процедура А()\r\n\tБ();\rКонец\n𝔸 = 1;\n"},
  };
  for (const auto& c : cases) {
    std::string edited = text;
    replaceRange(edited, c.startLine, c.startCharacter, c.endLine, c.endCharacter, c.replacement,
                 c.encoding);
    EXPECT_EQ(edited, c.expected) << c.startLine << ":" << c.startCharacter;
  }
}

}  // namespace
}  // namespace lsp
