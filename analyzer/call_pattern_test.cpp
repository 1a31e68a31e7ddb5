// Tests of call pattern matching: comments between the parts, the end of the text, and the
// text a match is reported with.
#include "analyzer/call_pattern.h"

#include <gtest/gtest.h>

#include <string>

#include "analyzer/language_tables.h"
#include "analyzer/lexer.h"
#include "analyzer/module_text.h"

namespace brenn {
namespace {

TEST(CallPatternTest, MatchesAndMatchedText) {
  const struct {
    const char* source;
    size_t pattern;
    bool matches;
    const char* text;
    /// matchedLexem of the last element; -2 for the index past the last lexem.
    int32_t lastLexem;
  } cases[] = {
      {"Справочники.Товары;", 2, true, "Справочники.Товары", 3},
      {"Справочники..Товары", 2, false, "", 0},
      {"Справочники // к\n . Товары // к\n;", 2, true, "Справочники.Товары", 5},
      {"справочники.Товары", 2, true, "справочники.Товары", -2},
      {"Справочники.Товары()", 2, false, "", 0},
      {"Справочники.\"Товары\"", 2, false, "", 0},
      {"Документы.Заказ.Провести()", 2, true, "Документы.Заказ", 3},
      {"Выполнить (Т)", 4, true, "Выполнить", 1},
      {"Выполнить[Т]", 4, false, "", 0},
      {"Метаданные.Справочники[\"Т\"]", 0, true, "Метаданные.Справочники[\"Т\"]", -2},
      {"Метаданные.Справочники [ \"Т\" ] (1)", 0, false, "", 0},
      {"Metadata.Catalogs.Goods", 1, true, "Metadata.Catalogs.Goods", -2},
      {"РегистрыРасчета.Р.Перерасчеты.П.Х", 5, true, "РегистрыРасчета.Р.Перерасчеты.П", 7},
  };
  for (const auto& c : cases) {
    ModuleText text;
    Lexer lexer;
    ASSERT_TRUE(text.decode(c.source) && lexer.lex(text)) << c.source;
    LanguageTables tables;
    CallPattern& pattern = tables.patterns[c.pattern];
    ASSERT_EQ(pattern.matches(lexer, 0), c.matches) << c.source;
    if (!c.matches) {
      continue;
    }
    EXPECT_EQ(platform::utf16ToUtf8(pattern.matchedText(lexer)), c.text) << c.source;
    const int32_t last = pattern.matchedLexem(pattern.elements().size() - 1);
    EXPECT_EQ(last, c.lastLexem == -2 ? lexer.count() : c.lastLexem) << c.source;
  }
}

}  // namespace
}  // namespace brenn
