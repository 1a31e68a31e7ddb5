// Tests of the metadata references found inside string literals.
#include "analyzer/string_refs.h"

#include <gtest/gtest.h>

#include "analyzer/pass_fixture.h"

namespace brenn {
namespace {

// One line per reference: lexem index, line, value.
std::string references(const std::string& source) {
  LexedModule module(source);
  if (!module.ok())
    return "lexer failed";
  findStringReferences(module.lexer, module.tables, *module.model);
  std::string out;
  for (const StringInfo& s : module.model->strings) {
    out += std::to_string(s.lexem) + " " + std::to_string(s.line) + " " + utf8(s.value) + "\n";
  }
  return out;
}

struct Case {
  std::string source;
  std::string expected;
};

TEST(StringReferencesTest, ReferencesInLiterals) {
  const Case cases[] = {
      {"А = \"Справочник.Номенклатура\";", "2 1 Справочник.Номенклатура\n"},
      // Within one literal a reference counts once, as first written; across literals again.
      {"З = \"ВЫБРАТЬ * ИЗ Справочник.Товары КАК Т, справочник.товары, Справочник.Товары\";\n"
       "Б = \"Справочник.Товары\";",
       "2 1 Справочник.Товары\n6 2 Справочник.Товары\n"},
      {"А = \"Документ.Реализация.Товары.Количество\";", "2 1 Документ.Реализация.Товары\n"},
      {"А = \"Перечисление.Виды.EmptyRef, Перечисление.Виды.Пустаяссылка\";",
       "2 1 Перечисление.Виды\n"},
      {"А = \"Перечисление.Виды.1\";", "2 1 Перечисление.Виды\n"},
      {"А = \"Справочник.Валюты.\";", "2 1 Справочник.Валюты\n"},
      {"А = \"Catalog.Items, Document.Sale.Goods\";",
       "2 1 Catalog.Items\n2 1 Document.Sale.Goods\n"},
      // Characters that end a name: brackets, commas, operators, quotes.
      {"А = \"(РегистрСведений.Курсы)=Задача.Звонок<>\"\"Документ.Счет\"\"\";",
       "2 1 РегистрСведений.Курсы\n2 1 Задача.Звонок\n2 1 Документ.Счет\n"},
      // Characters that stay in a word and spoil the name part.
      {"А = \"Справочник.Товары: Справочник.Цены] Справочник.[Склады]\";", ""},
      {"А = \"Справочники.Номенклатура Метаданные.Справочник Справочник. .Справочник.А\";", ""},
      {"А = \"Справочник.1А Справочник._Служебный\";", "2 1 Справочник._Служебный\n"},
      // A multi-line query gives its references the line of the opening quote.
      {"\nЗ = \"ВЫБРАТЬ\n|  Т.Ссылка\n|ИЗ\n|  Документ.Заказ КАК Т\";", "2 2 Документ.Заказ\n"},
      {"А = Справочник.Товары; // \"Справочник.Цены\"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(references(c.source), c.expected) << c.source;
  }
}

}  // namespace
}  // namespace brenn
