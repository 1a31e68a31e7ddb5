// Tests of call pattern matching: each named pattern, comments between the parts, the end of the
// text, and the text a match is reported with.
#include "analyzer/call_pattern.h"

#include <gtest/gtest.h>

#include <string>

#include "analyzer/language_tables.h"
#include "analyzer/lexer.h"
#include "analyzer/module_text.h"
#include "platform/test_files.h"

namespace brenn {
namespace {

TEST(CallPatternTest, MatchesAndMatchedText) {
  // `lastLexem` counts comments too: in `Справочники // к\n . Товары // к\n;` the comments are
  // lexems 1 and 4, so the final ";" is 5. A closing element that refuses "(" still occupies a
  // lexem, though its text is left out: `Справочники.Товары;` ends at 3 and reports no semicolon.
  const struct {
    const char* source;
    PatternName pattern;
    bool matches;
    const char* text;
    // The lexem of the last element; -2 for the index past the last lexem.
    int32_t lastLexem;
  } cases[] = {
      {"Справочники.Товары;", PatternName::CollectionObject, true, "Справочники.Товары", 3},
      {"Справочники..Товары", PatternName::CollectionObject, false, "", 0},
      {"Справочники // к\n . Товары // к\n;", PatternName::CollectionObject, true,
       "Справочники.Товары", 5},
      {"справочники.Товары", PatternName::CollectionObject, true, "справочники.Товары", -2},
      {"Справочники.Товары()", PatternName::CollectionObject, false, "", 0},
      {"Справочники.\"Товары\"", PatternName::CollectionObject, false, "", 0},
      {"Документы.Заказ.Провести()", PatternName::CollectionObject, true, "Документы.Заказ", 3},
      {"Выполнить (Т)", PatternName::SearchedCall, true, "Выполнить", 1},
      {"Выполнить[Т]", PatternName::SearchedCall, false, "", 0},
      {"МояФункция(Т)", PatternName::SearchedCall, true, "МояФункция", 1},
      {"Метаданные.Справочники[\"Т\"]", PatternName::RootByString, true,
       "Метаданные.Справочники[\"Т\"]", -2},
      {"Метаданные.Справочники [ \"Т\" ] (1)", PatternName::RootByString, false, "", 0},
      {"Метаданные.Справочники.Т", PatternName::RootByString, false, "", 0},
      {"Metadata.Catalogs.Goods", PatternName::RootByName, true, "Metadata.Catalogs.Goods", -2},
      {"Metadata.Goods.Catalogs", PatternName::RootByName, false, "", 0},
      {"РегистрыРасчета.Р.Перерасчеты.П.Х", PatternName::Recalculation, true,
       "РегистрыРасчета.Р.Перерасчеты.П", 7},
      {"РегистрыРасчета.Р.Движения.П.Х", PatternName::Recalculation, false, "", 0},
      {"ОбщийМодуль.Ф(1)", PatternName::CommonModuleCall, true, "ОбщийМодуль.Ф", 2},
      {"ДругойМодуль.Ф(1)", PatternName::CommonModuleCall, false, "", 0},
  };
  // The shared tables know the language's own words; the module and function names must be added,
  // or their patterns would refuse them. ДругойМодуль is left out on purpose to show that refusal.
  Vocabulary vocabulary(LanguageTables::shared());
  vocabulary.addCommonModule(u"ОбщийМодуль");
  vocabulary.addSearchFunction(u"МояФункция");
  for (const auto& c : cases) {
    ModuleText text;
    Lexer lexer;
    ASSERT_TRUE(text.decode(c.source) && lexer.lex(text)) << c.source;
    const CallPattern& pattern = LanguageTables::shared().pattern(c.pattern);
    // The match uses this key in place of the start lexem's text, so it must be made from the same
    // lexem 0 that the match starts at.
    const NameKey word(lexer.textOf(*lexer.lexemAt(0)));
    const std::optional<PatternMatch> match = pattern.matches(lexer, 0, word, vocabulary);
    // A mismatch ends the test here, so the code below reads the match only when one was expected.
    ASSERT_EQ(match.has_value(), c.matches) << c.source;
    if (!match) {
      continue;
    }
    EXPECT_EQ(platform::utf8(match->text(lexer)), c.text) << c.source;
    // The last element may have met the end of the text, in which case its index equals the lexem
    // count.
    EXPECT_EQ(match->lexem(pattern.size() - 1), c.lastLexem == -2 ? lexer.count() : c.lastLexem)
        << c.source;
  }
}

}  // namespace
}  // namespace brenn
