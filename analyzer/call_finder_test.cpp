// Tests of the call finder through ParseFile: module text in, a compact dump of the calls and
// warnings out.
#include "analyzer/call_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzer/module_analyzer.h"
#include "platform/test_files.h"

namespace brenn {
namespace {

using platform::utf8;
using platform::writeModuleFile;

// "type name @line cN", then " R" when the value is used and the arguments as
// " (a | b)" when there is an argument list; one line per call, then "! warning" lines.
std::string dump(const ModuleModel& model) {
  std::string out;
  for (const CallInfo& call : model.calls) {
    out += std::to_string(call.type) + " " + utf8(call.name) + " @" + std::to_string(call.line) +
           " c" + std::to_string(call.cycle) + (call.needResult ? " R" : "");
    // The parentheses depend on `asFunction`, not on the number of parameters: `Выполнить();`
    // dumps " ()" while `Справочники.Товары;` dumps nothing there, so an empty list and a missing
    // list stay distinct in the expectations.
    if (call.asFunction) {
      out += " (";
      for (const SourceText& parameter : call.parameters) {
        // The first parameter is told by its address, not by the output being empty, so empty
        // arguments still get their separator: two empty ones dump as "( | )".
        out += (&parameter == &call.parameters.front() ? "" : " | ") + utf8(parameter);
      }
      out += ")";
    }
    out += "\n";
  }
  for (const Text& warning : model.warnings) {
    out += "! " + utf8(warning) + "\n";
  }
  return out;
}

// Analyses `source` with the given common modules and search functions registered.
class Analysis {
 public:
  // The analyzer lives as long as this object, so names registered here or by a test hold for
  // every source it parses later.
  explicit Analysis(const std::vector<TextView>& commonModules = {u"ОбщийМодуль1"}) {
    for (TextView name : commonModules) {
      analyzer.addNameCommonModule(name);
    }
  }

  std::string calls(const std::string& source) {
    parsed = analyzer.parseFile(writeModuleFile(source), kAllContexts, true);
    // A failed parse is reported without stopping the test, and whatever the model holds is still
    // dumped for the comparison.
    EXPECT_TRUE(parsed) << source << "\n" << utf8(analyzer.getError());
    // The model is a pointer that may be null; the fixed text then makes the comparison fail
    // instead of crashing.
    return analyzer.model() ? dump(*analyzer.model()) : "no model";
  }

  ModuleAnalyzer analyzer;
  bool parsed = false;
};

struct Case {
  std::string source;
  std::string expected;
};

// One analyzer serves all the cases, so the expected dumps also require that each parse starts
// with no calls or warnings left from the case before.
void expectCalls(Analysis& analysis, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(analysis.calls(c.source), c.expected) << c.source;
  }
}

// A common module counts only when its name is registered and no dot stands before it. Commas
// inside nested parentheses or strings do not split arguments, so `(а, Б(1, 2), Т)` gives three. A
// missing parenthesis yields a call without arguments and a warning, and the parse still succeeds.
TEST(CallFinderTest, CommonModuleCalls) {
  Analysis analysis;
  expectCalls(analysis,
              {
                  {"x = ОбщийМодуль1.Сумма(а, Б(1, 2), Т);",
                   "3 ОбщийМодуль1.Сумма @1 c0 R (а | Б(1, 2) | Т)\n"},
                  {"ОбщийМодуль1.Сумма(\"а, б\");", "3 ОбщийМодуль1.Сумма @1 c0 (\"а, б\")\n"},
                  {"общиймодуль1 . Сумма // примечание\n(1);", "3 общиймодуль1.Сумма @1 c0 (1)\n"},
                  {"Другой.Сумма(1);", ""},
                  {"\nОбщийМодуль1.Сумма;",
                   "3 ОбщийМодуль1.Сумма @2 c0\n"
                   "! В строке 2 не найдена открывающая скобка после имени функции общего модуля "
                   "ОбщийМодуль1.Сумма\n"},
                  {"Объект.ОбщийМодуль1.Сумма(1);", ""},
              });
  // The empty vector must be passed explicitly, because the default argument would register
  // ОбщийМодуль1.
  Analysis unregistered(std::vector<TextView>{});
  EXPECT_EQ(unregistered.calls("x = ОбщийМодуль1.Сумма(а, Б(1, 2), Т);"), "");
}

// Whitespace around an argument is cut off and the text inside it is kept as written. Blank
// parentheses hold no argument, but one comma makes two, even if both are empty. A comment before
// the argument's first lexem is dropped, while one between its parts stays in the text.
TEST(CallFinderTest, ArgumentTexts) {
  Analysis analysis;
  expectCalls(analysis, {
                            {"Выполнить();", "0 Выполнить @1 c0 ()\n"},
                            {"Выполнить( );", "0 Выполнить @1 c0 ()\n"},
                            {"Выполнить(,);", "0 Выполнить @1 c0 ( | )\n"},
                            {"Выполнить(а,);", "0 Выполнить @1 c0 (а | )\n"},
                            {"Выполнить(а, // примечание\nб);", "0 Выполнить @1 c0 (а | б)\n"},
                            {"Выполнить(а // примечание\n+ б);",
                             "0 Выполнить @1 c0 (а // примечание\n+ б)\n"},
                            {"Выполнить(  Ф( 1 ,2 ) [3] ,\"x\"\"y\" );",
                             "0 Выполнить @1 c0 (Ф( 1 ,2 ) [3] | \"x\"\"y\")\n"},
                        });
}

// Names match in any letter case and are reported as the module spells them. The value counts as
// used after an assignment, in a condition, as an argument, or when a dot follows the closing
// parenthesis; the `Возврат` case expects no use. An outer call is recorded before the calls in
// its arguments.
TEST(CallFinderTest, SearchedFunctions) {
  Analysis analysis;
  analysis.analyzer.addNameSearchFunction(u"МояФункция");
  expectCalls(analysis,
              {
                  {"Выполнить(Текст);", "0 Выполнить @1 c0 (Текст)\n"},
                  {"выполнить(Текст);", "0 выполнить @1 c0 (Текст)\n"},
                  {"Объект.Выполнить(Текст);", ""},
                  {"Выполнить;", ""},
                  {"ПолучитьФорму(ИмяФормы);", "0 ПолучитьФорму @1 c0 (ИмяФормы)\n"},
                  {"Ф = ПолучитьФорму(ИмяФормы);", "0 ПолучитьФорму @1 c0 R (ИмяФормы)\n"},
                  {"ПолучитьФорму(ИмяФормы).Открыть();", "0 ПолучитьФорму @1 c0 R (ИмяФормы)\n"},
                  {"Если Тип(А) Тогда", "0 Тип @1 c0 R (А)\n"},
                  {"Возврат GetForm(x);", "0 GetForm @1 c0 (x)\n"},
                  {"МояФункция(1, Выполнить(2));",
                   "0 МояФункция @1 c0 (1 | Выполнить(2))\n0 Выполнить @1 c0 R (2)\n"},
              });
}

// A reference needs a root and an object name, and a parenthesis right after the object name
// rejects it. A manager reference also takes one further name, or two for `Перерасчеты`, whereas a
// metadata reference ends at the object. The form with a string index is expected as used even
// when it stands alone as a statement.
TEST(CallFinderTest, ManagerAndMetadataReferences) {
  Analysis analysis;
  expectCalls(
      analysis,
      {
          {"Справочники.Товары.НайтиПоКоду(1);", "4 Справочники.Товары.НайтиПоКоду @1 c0 (1)\n"},
          {"Справочники.Товары;", "4 Справочники.Товары @1 c0\n"},
          {"х = Справочники . Товары.Реквизит;", "4 Справочники.Товары.Реквизит @1 c0 R\n"},
          {"Справочники.Товары(1);", ""},
          {"Catalogs.Goods.Ref", "4 Catalogs.Goods.Ref @1 c0\n"},
          {"Справочники.Товары", "4 Справочники.Товары @1 c0\n"},
          {"М = Метаданные.Справочники[\"Товары\"];",
           "5 Метаданные.Справочники[\"Товары\"] @1 c0 R\n"},
          {"Метаданные.Справочники[\"Товары\"];", "5 Метаданные.Справочники[\"Товары\"] @1 c0 R\n"},
          {"Метаданные.Справочники.Товары.Реквизиты;", "5 Метаданные.Справочники.Товары @1 c0\n"},
          {"Метаданные.Справочники.Товары(1);", ""},
          {"Metadata.Catalogs.Goods", "5 Metadata.Catalogs.Goods @1 c0\n"},
          {"РегистрыРасчета.Зарплата.Перерасчеты.Основной;",
           "4 РегистрыРасчета.Зарплата.Перерасчеты.Основной @1 c0\n"},
          {"Перерасчеты = РегистрыРасчета.Зарплата;", "4 РегистрыРасчета.Зарплата @1 c0 R\n"},
      });
}

// The depth rises at the loop's opening keyword, so a call in the header already counts as inside:
// `Пока Выполнить(1) Цикл` gives c1. Each surplus loop end gives its own warning, but two loops
// left open give a single one at the end of the module. Loop keywords after a dot are plain member
// names and change nothing.
TEST(CallFinderTest, LoopNesting) {
  Analysis analysis;
  expectCalls(
      analysis,
      {
          {"Пока Выполнить(1) Цикл\n  Для Каждого С Из Выполнить(2) Цикл\n    Выполнить(3);\n"
           "  КонецЦикла;\nКонецЦикла;\nВыполнить(4);",
           "0 Выполнить @1 c1 R (1)\n0 Выполнить @2 c2 R (2)\n0 Выполнить @3 c2 (3)\n"
           "0 Выполнить @6 c0 (4)\n"},
          {"Выполнить(1);\nКонецЦикла;\nКонецЦикла;",
           "0 Выполнить @1 c0 (1)\n"
           "! В строке 2 встретилось окончание цикла для которого не было найдено начало\n"
           "! В строке 3 встретилось окончание цикла для которого не было найдено начало\n"},
          {"Для А = 1 По 2 Цикл\nПока Истина Цикл\nВыполнить(1);",
           "0 Выполнить @3 c2 (1)\n! Не найдено завершение цикла в конце модуля\n"},
          {"А.Для = 1; Б.КонецЦикла = 2; Выполнить(1);", "0 Выполнить @1 c0 (1)\n"},
      });
}

TEST(CallFinderTest, OwnAndGlobalFunctions) {
  const std::string definitions =
      "Функция Б(А, В) Экспорт\nВозврат А;\nКонецФункции\n"
      "Функция Список()\nКонецФункции\nПроцедура Ф()\nКонецПроцедуры\n";
  Analysis analysis;
  // An own name without a parenthesis is not a call, so `Ф = 1` and `А = Б` add nothing. An
  // unclosed list, as in `Ф(1];`, drops that own call and lets the parse go on to `Выполнить`.
  expectCalls(
      analysis,
      {
          {definitions + "x = ОбщийМодуль1.Сумма(а, Б(1, 2), Т);",
           "3 ОбщийМодуль1.Сумма @8 c0 R (а | Б(1, 2) | Т)\n1 Б @8 c0 R (1 | 2)\n"},
          {definitions + "ф();\nФ = 1;\nА = Б", "1 ф @8 c0 ()\n"},
          {definitions + "Для Каждого Стр Из Список() Цикл Ф(); КонецЦикла; Ф();",
           "1 Список @8 c1 R ()\n1 Ф @8 c1 ()\n1 Ф @8 c0 ()\n"},
          {definitions + "Ф(1]; Выполнить(Б(2));", "0 Выполнить @8 c0 (Б(2))\n1 Б @8 c0 R (2)\n"},
      });
  // The exports come from the module parsed last, here the final case above. Б then changes from
  // type 1 to type 2 even where the module defines it itself, while the unexported Ф stays type 1.
  analysis.analyzer.addFunctionsToGlobal();
  EXPECT_EQ(analysis.calls(definitions + "Б(1); Ф();"), "2 Б @8 c0 (1)\n1 Ф @8 c0 ()\n");
  EXPECT_EQ(analysis.calls("Б(1); Ф();"), "2 Б @1 c0 (1)\n")
      << "global names stay for later modules";
}

TEST(CallFinderTest, EachCallKnowsTheDefinitionThatHoldsIt) {
  ModuleAnalyzer analyzer;
  ASSERT_TRUE(
      analyzer.parseFile(writeModuleFile("Выполнить(0);\n"
                                         "Процедура П()\nВыполнить(1);\nКонецПроцедуры\n"
                                         "Выполнить(2);\n"
                                         "Функция Ф()\nВозврат Выполнить(3);\nКонецФункции\n"
                                         "Выполнить(4);"),
                         kAllContexts, true));
  // Functions and procedures share one numbering in text order, so П is 0 and Ф is 1; module-level
  // code gets -1, also between and after the definitions.
  std::string definitions;
  for (const CallInfo& call : analyzer.model()->calls) {
    definitions += std::to_string(call.definition) + " ";
  }
  EXPECT_EQ(definitions, "-1 0 -1 1 -1 ");
}

TEST(CallFinderTest, AddFunctionsToGlobalTakesTheExportsOfTheCurrentModule) {
  ModuleAnalyzer analyzer;
  // Before any module is parsed there are no exports to take, and the call must leave the list
  // empty.
  analyzer.addFunctionsToGlobal();
  EXPECT_EQ(analyzer.vocabulary().globalFunctions().size(), 0u);
  ASSERT_TRUE(analyzer.parseFile(
      writeModuleFile("Функция А() Экспорт\nКонецФункции\nПроцедура Б()\nКонецПроцедуры\n"
                      "Процедура В() Export\nКонецПроцедуры"),
      kAllContexts, false));
  // The repeated call shows that names are appended without a check for duplicates. Б lacks the
  // export word and is left out; both spellings of that word are accepted.
  analyzer.addFunctionsToGlobal();
  analyzer.addFunctionsToGlobal();
  std::string names;
  const NameList& functions = analyzer.vocabulary().globalFunctions();
  for (size_t i = 0; i < functions.size(); ++i) {
    names += utf8(functions.nameAt(i)) + " ";
  }
  EXPECT_EQ(names, "А В А В ");
}

TEST(CallFinderTest, UnclosedArgumentListFailsTheParseOnlyForSearchedAndModuleCalls) {
  // In each source "]" stands where ")" is needed. The failing call is not recorded, but the one
  // before it in the first case is. A manager reference with an argument list fails in the same
  // way.
  const Case cases[] = {
      {"Выполнить(1);\n\nВыполнить(2];", "0 Выполнить @1 c0 (1)\n"},
      {"ОбщийМодуль1.Ф(2];", ""},
      {"Справочники.Товары.Найти(2];", ""},
  };
  // Runs parallel to `cases`: the line and name that end each message. The first is 3 because a
  // blank line separates the two calls.
  const char* lines[] = {"3 Выполнить", "1 ОбщийМодуль1.Ф", "1 Справочники.Товары.Найти"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    ModuleAnalyzer analyzer;
    analyzer.addNameCommonModule(u"ОбщийМодуль1");
    EXPECT_FALSE(analyzer.parseFile(writeModuleFile(cases[i].source), kAllContexts, true));
    EXPECT_EQ(utf8(analyzer.getError()),
              std::string("Не удалось найти закрывающую скобку для вызова в строке ") + lines[i])
        << cases[i].source;
    // The model must remain available after a failed parse, and this check guards the dereference
    // below.
    ASSERT_NE(analyzer.model(), nullptr);
    EXPECT_EQ(dump(*analyzer.model()), cases[i].expected) << cases[i].source;
  }
}

// The string references are found in the same walk as the calls, and a failing call does not
// cut them short.
TEST(CallFinderTest, UnclosedArgumentListKeepsTheReferencesAfterIt) {
  ModuleAnalyzer analyzer;
  EXPECT_FALSE(analyzer.parseFile(
      writeModuleFile("А = \"Справочник.Товары\";\nВыполнить(1];\nБ = \"Документ.Заказ\";"),
      kAllContexts, true));
  ASSERT_NE(analyzer.model(), nullptr);
  std::string references;
  for (const StringInfo& reference : analyzer.model()->strings)
    references += std::to_string(reference.lexem) + " " + utf8(reference.value) + "\n";
  // Lexems count from 0 with whitespace left out: the first statement takes 0 to 3 and the broken
  // call 4 to 8, so the second string is lexem 11.
  EXPECT_EQ(references, "2 Справочник.Товары\n11 Документ.Заказ\n");
}

}  // namespace
}  // namespace brenn
