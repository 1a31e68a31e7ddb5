// Tests of the 8.2 compilation directives as the definitions pass reads them.
#include "analyzer/directives82.h"

#include <gtest/gtest.h>

#include "analyzer/definitions.h"
#include "analyzer/module_analyzer.h"
#include "analyzer/pass_fixture.h"

namespace brenn {
namespace {

// The name and directive code of every definition, then the warnings.
std::string directives(const std::string& source, bool is82 = true) {
  // The directives reach the checker only through the definitions pass, so these tests also cover
  // when that pass asks for the code and when it drops it.
  LexedModule module(source, is82);
  if (!module.ok())
    return "lexer failed";
  // Google Test's fatal assertions need a function returning void, so a failure here is only
  // recorded and the listing is still built from whatever the model holds.
  EXPECT_TRUE(findDefinitions(module.lexer, module.tables, *module.model))
      << utf8(module.model->errorText.text());
  std::string out;
  for (const FunctionInfo& f : module.model->functions) {
    out += utf8(f.name) + " " + std::to_string(f.directive82) + "\n";
  }
  // Warnings follow the definitions in the same string, so an expected text that ends after the
  // definitions also states that nothing was warned about.
  return out + dumpWarnings(*module.model);
}

TEST(CompilationDirectiveCheckerTest, EverySpellingGivesItsCode) {
  // Both languages and several letter cases are covered, because the line is looked up without
  // regard to case.
  const std::pair<std::string, int> spellings[] = {
      {"&НаКлиенте", 1},
      {"&AtClient", 1},
      {"&наклиенте", 1},
      {"&НаСервере", 2},
      {"&AtServer", 2},
      {"&НаСервереБезКонтекста", 3},
      {"&AtServerNoContext", 3},
      {"&НаКлиентеНаСервереБезКонтекста", 4},
      {"&AtClientAtServerNoContext", 4},
      {"&НаКлиентеНаСервере", 5},
      {"&ATCLIENTATSERVER", 5},
  };
  for (const auto& [line, code] : spellings) {
    // The blank, tab and carriage return after the directive have to be trimmed before the lookup;
    // left in, they would make the line unknown, with code 0 and a warning.
    EXPECT_EQ(directives("  " + line + " \t\r\nПроцедура Заполнить()\nКонецПроцедуры\n"),
              "Заполнить " + std::to_string(code) + "\n")
        << line;
  }
}

struct Case {
  std::string source;
  std::string expected;
};

TEST(CompilationDirectiveCheckerTest, WhichLineDecides) {
  // A recognised line replaces the code set before it and an unknown one resets it to 0, so the
  // line nearest the definition wins: "&НаКлиенте" then "&Где" gives 0, not 1. A variable
  // declaration in between leaves the code alone.
  const Case cases[] = {
      // The whole trimmed line is compared, so a trailing comment spoils the directive.
      {"&НаКлиенте // примечание\nПроцедура А() КонецПроцедуры",
       "А 0\nНе верная директива препроцессора 8.2 \"&НаКлиенте // примечание\"\n"},
      {"&НаКлиенте\n&НаСервере\nПроцедура А() КонецПроцедуры", "А 2\n"},
      {"&НаКлиенте\n&Где\nПроцедура А() КонецПроцедуры",
       "А 0\nНе верная директива препроцессора 8.2 \"&Где\"\n"},
      {"&НаСервере\nПерем А;\nПроцедура Б() КонецПроцедуры", "Б 2\n"},
      // Each definition takes the code, so the next one starts without a directive.
      {"&НаСервере\nПроцедура А() КонецПроцедуры\nПроцедура Б() КонецПроцедуры", "А 2\nБ 0\n"},
      // Lines inside a body are not checked.
      {"Процедура А()\n&Где\nКонецПроцедуры\n&НаКлиенте\nФункция Б() КонецФункции", "А 0\nБ 1\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(directives(c.source), c.expected) << c.source;
  }
}

TEST(CompilationDirectiveCheckerTest, WithoutSet82EveryDirectiveLineWarns) {
  // Of the four directive lines, the one inside the body of А is not checked, which leaves three
  // warnings; the last line warns although no definition follows it. The refusal comes before any
  // code is set, so both definitions keep 0.
  EXPECT_EQ(directives("&НаСервере\nПроцедура А()\n&НаКлиенте\nКонецПроцедуры\n&НаКлиенте\n"
                       "Процедура Б() КонецПроцедуры\n&НаКлиенте",
                       false),
            "А 0\nБ 0\n"
            "Встретилась директива препроцессора 8.2\n"
            "Встретилась директива препроцессора 8.2\n"
            "Встретилась директива препроцессора 8.2\n");
}

TEST(CompilationDirectiveCheckerTest, Set82SkipsThePreprocessorForLaterModules) {
  ModuleAnalyzer analyzer;
  // The unclosed condition and the "#Область" line give two warnings while the preprocessor runs,
  // and the directive gives the third.
  platform::Text path =
      writeModuleFile("#Если Сервер Тогда\n&НаСервере\nПроцедура А() КонецПроцедуры\n#Область Х\n");
  ASSERT_TRUE(analyzer.parseFile(path, 7, false));
  EXPECT_EQ(dumpFunctions(*analyzer.model()), "Процедура А() 2 5 6 3 3 3 6 0\n");
  EXPECT_EQ(dumpWarnings(*analyzer.model()),
            "Ошибка при разборе строки с директивой\n"
            "В конце файла не обнаружено завершающей директивы\n"
            "Встретилась директива препроцессора 8.2\n");
  // The same analyzer parses the same file again, so an empty warning list also shows that nothing
  // is left from the first run. The last number of the function, its directive code, turns from 0
  // to 2.
  analyzer.set82();
  ASSERT_TRUE(analyzer.parseFile(path, 7, false));
  EXPECT_EQ(dumpFunctions(*analyzer.model()), "Процедура А() 2 5 6 3 3 3 0 2\n");
  EXPECT_EQ(dumpWarnings(*analyzer.model()), "");
}

}  // namespace
}  // namespace brenn
