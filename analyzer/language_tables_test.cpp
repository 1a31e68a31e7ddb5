// Tests of the built-in vocabulary: list contents, the six patterns and the expression tests.
#include "analyzer/language_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "analyzer/lexer.h"
#include "analyzer/module_text.h"

namespace brenn {
namespace {

// One letter per element (S symbol, N not-symbol, L listed word, W any word, A any string),
// the symbol after S and N.
std::string shapeOf(const CallPattern& pattern) {
  static constexpr char kLetters[] = "SNLWA";
  std::string shape;
  for (const PatternElement& element : pattern.elements()) {
    shape += kLetters[static_cast<int>(element.kind)];
    if (element.kind == PatternKind::Symbol || element.kind == PatternKind::NotSymbol)
      shape += static_cast<char>(element.symbol);
  }
  return shape;
}

TEST(LanguageTables, Patterns) {
  const LanguageTables tables;
  const char* const shapes[] = {"LS.LS[AS]N(", "LS.LS.WN(", "LS.WN(",
                                "LS.W",        "LS(",       "LS.WS.LS.WN("};
  const NameList* const firstLists[] = {
      &tables.metadataRoot,  &tables.metadataRoot,    &tables.metadataCollections,
      &tables.commonModules, &tables.searchFunctions, &tables.calculationRegistersWord};
  for (size_t i = 0; i < tables.patterns.size(); ++i) {
    EXPECT_EQ(shapeOf(tables.patterns[i]), shapes[i]) << "P" << i;
    EXPECT_EQ(tables.patterns[i].elements()[0].list, firstLists[i]) << "P" << i;
  }
  EXPECT_EQ(tables.patterns[0].elements()[2].list, &tables.metadataCollections);
  EXPECT_EQ(tables.patterns[5].elements()[4].list, &tables.recalculationsWord);
}

TEST(LanguageTables, Lists) {
  const LanguageTables tables;
  EXPECT_EQ(tables.metadataKinds.entries().size(), 32u);
  EXPECT_EQ(tables.metadataCollections.entries().size(), 46u);
  EXPECT_EQ(tables.searchFunctions.entries().size(), 22u);
  EXPECT_EQ(tables.searchFunctions.entries().back().text, u"DetachNotificationHandler");
  EXPECT_TRUE(tables.globalFunctions.entries().empty());
  EXPECT_TRUE(tables.commonModules.entries().empty());
  EXPECT_TRUE(tables.byValueWords.contains(u"знач"));
  EXPECT_TRUE(tables.byValueWords.contains(u"VAL"));
  EXPECT_FALSE(tables.byValueWords.contains(u"Value"));
  EXPECT_TRUE(tables.endProcedureWords.contains(u"конецпроцедуры"));
  EXPECT_TRUE(tables.endProcedureWords.contains(u"ENDPROCEDURE"));
  EXPECT_FALSE(tables.procedureWords.contains(u"Процедур"));
  EXPECT_TRUE(tables.afterExpressionWords.contains(u"or"));
}

TEST(LanguageTables, ExpressionNeighbours) {
  const LanguageTables tables;
  ModuleText text;
  ASSERT_TRUE(text.decode("= + - * / % ( ) [ ] , < > . ; : ? Тогда Do Если НЕ Цикл А \"с\""));
  Lexer lexer;
  ASSERT_TRUE(lexer.lex(text));
  std::string follows, precedes;
  for (int32_t i = 0; i < lexer.count(); ++i) {
    follows += tables.followsExpression(lexer, *lexer.lexemAt(i)) ? '1' : '0';
    precedes += tables.precedesExpression(lexer, *lexer.lexemAt(i)) ? '1' : '0';
  }
  // One digit per lexem of the source, in its order.
  EXPECT_EQ(follows, "111111010111110001100100");
  EXPECT_EQ(precedes, "111111101011100000011000");
}

}  // namespace
}  // namespace brenn
