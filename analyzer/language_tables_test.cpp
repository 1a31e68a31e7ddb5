// Tests of the built-in vocabulary and of an analyzer's words: look-ups in both editions and any
// letter case, the host's additions, and the expression tests.
#include "analyzer/language_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "analyzer/lexer.h"
#include "analyzer/module_text.h"
#include "platform/test_files.h"

namespace brenn {
namespace {

// Each row asks one list for one word, so the table pins exact, whole-word matching that ignores
// letter case. Процедур is one letter short of the keyword and Процедуры one letter long, and both
// must miss. &НаКлиенте must miss too, though the longer &наклиентенасервере is found in the same
// list.
TEST(LanguageTables, WordsAreFoundInEitherEditionWhateverTheirCase) {
  const struct {
    WordList list;
    TextView word;
    bool found;
  } cases[] = {
      {WordList::ByValue, u"знач", true},
      {WordList::ByValue, u"VAL", true},
      // "Value" is a common parameter name of the English edition.
      {WordList::ByValue, u"Value", false},
      {WordList::EndProcedure, u"конецпроцедуры", true},
      {WordList::EndProcedure, u"ENDPROCEDURE", true},
      {WordList::Procedure, u"Процедур", false},
      {WordList::Procedure, u"Процедуры", false},
      {WordList::AfterExpression, u"or", true},
      {WordList::BeforeExpression, u"не", true},
      {WordList::MetadataKinds, u"справочник", true},
      {WordList::MetadataKinds, u"Справочники", false},
      {WordList::MetadataCollections, u"CHARTSOFCALCULATIONTYPES", true},
      {WordList::SearchFunctions, u"detachnotificationhandler", true},
      {WordList::SearchFunctions, u"ОтключитьОбработчикОповещенияX", false},
      {WordList::AtClientAtServer, u"&наклиентенасервере", true},
      {WordList::AtClientAtServer, u"&НаКлиенте", false},
      {WordList::Then, u"THEN", true},
      {WordList::EmptyRef, u"пустаяссылка", true},
      // A word of one list is no word of another.
      {WordList::LoopStarts, u"Каждого", false},
      {WordList::LoopEnds, u"КонецЕсли", false},
  };
  const LanguageTables& tables = LanguageTables::shared();
  for (const auto& c : cases) {
    // All rows fail on this one line, so the word is printed to tell which row it was.
    EXPECT_EQ(tables.has(c.list, c.word), c.found) << platform::utf8(c.word);
  }
}

// Additions go into one Vocabulary and are then looked for in a second one and in the shared
// tables, where they must not appear.
TEST(LanguageTables, TheHostsNamesBelongToOneAnalyzer) {
  const LanguageTables& tables = LanguageTables::shared();
  EXPECT_EQ(&tables, &LanguageTables::shared()) << "built once";
  Vocabulary first(tables), second(tables);
  first.addCommonModule(u"ОбщийМодуль");
  first.addSearchFunction(u"МояФункция");
  first.addGlobalFunction(u"Глобальная");
  // These look-ups show that the additions took effect; without them the misses expected below
  // would prove nothing.
  EXPECT_TRUE(first.contains(WordList::CommonModules, u"общиймодуль"));
  EXPECT_TRUE(first.contains(WordList::SearchFunctions, u"МОЯФУНКЦИЯ"));
  EXPECT_TRUE(first.contains(WordList::SearchFunctions, u"Выполнить")) << "the built-in ones stay";
  EXPECT_TRUE(first.contains(WordList::GlobalFunctions, u"Глобальная"));
  // Every name is tried in every list, nine pairs in all, so a name that leaked into a list other
  // than its own is caught too.
  for (WordList list :
       {WordList::CommonModules, WordList::SearchFunctions, WordList::GlobalFunctions}) {
    EXPECT_FALSE(second.contains(list, u"ОбщийМодуль"));
    EXPECT_FALSE(second.contains(list, u"МояФункция"));
    EXPECT_FALSE(second.contains(list, u"Глобальная"));
  }
  for (WordList list :
       {WordList::CommonModules, WordList::SearchFunctions, WordList::GlobalFunctions}) {
    EXPECT_FALSE(tables.has(list, u"ОбщийМодуль"));
    EXPECT_FALSE(tables.has(list, u"МояФункция"));
    EXPECT_FALSE(tables.has(list, u"Глобальная"));
  }
}

// ИЛИ begins with И, so trying the shorter token first would give '&' where '|' is expected. Only
// the token at the start counts: "И НЕ" gives '&'. No word boundary is needed after it, as
// "НЕКлиент" gives '!'.
TEST(LanguageTables, ConditionTokensAreReadLongestFirst) {
  const struct {
    TextView text;
    char16_t code;
  } cases[] = {
      {u"ИЛИ Сервер", u'|'}, {u"или", u'|'},      {u"И НЕ", u'&'},
      {u"and(", u'&'},       {u"НЕКлиент", u'!'}, {u"ExternalConnection", u'E'},
      {u"(Клиент)", u'('},   {u"Где", 0},
  };
  for (const auto& c : cases) {
    const ConditionToken* token = LanguageTables::conditionTokenAt(c.text);
    // A null token means that no token starts the text; it is compared as 0, the code in the row
    // for "Где".
    EXPECT_EQ(token ? token->code : 0, c.code) << platform::utf8(c.text);
  }
}

// The lexems of `source` for which `holds` is true, in their order, one space between them.
std::string lexemsWhere(const char* source,
                        bool (LanguageTables::*holds)(const Lexer&, const Lexem&) const) {
  ModuleText text;
  Lexer lexer;
  // The marker equals no expected list, so a source that fails to decode or lex fails the test
  // instead of passing for an empty result.
  if (!text.decode(source) || !lexer.lex(text))
    return "(not lexed)";
  std::string lexems;
  for (int32_t i = 0; i < lexer.count(); ++i) {
    const Lexem& lexem = *lexer.lexemAt(i);
    // The predicate is a member pointer, so one helper serves both tests of neighbours; it is
    // given the lexer as well because a lexem holds only offsets into the text.
    if ((LanguageTables::shared().*holds)(lexer, lexem))
      lexems += (lexems.empty() ? "" : " ") + platform::utf8(lexer.textOf(lexem));
  }
  return lexems;
}

TEST(LanguageTables, ExpressionNeighbours) {
  // The brackets are balanced and the string is closed, since lex() fails otherwise.
  constexpr char kSource[] = "= + - * / % ( ) [ ] , < > . ; : ? Тогда Do Если НЕ Цикл А \"с\"";
  // Neither before nor after an expression: ; : ? А "с".
  EXPECT_EQ(lexemsWhere(kSource, &LanguageTables::followsExpression),
            "= + - * / % ) ] , < > . Тогда Do Цикл");
  // Compared with the list above, opening brackets replace closing ones, the dot drops out, and
  // Если and НЕ stand in place of Тогда, Do and Цикл.
  EXPECT_EQ(lexemsWhere(kSource, &LanguageTables::precedesExpression),
            "= + - * / % ( [ , < > Если НЕ");
}

}  // namespace
}  // namespace brenn
