// Tests of the definitions pass: headers, parameters, spans, and every structural error.
#include "analyzer/definitions.h"

#include <gtest/gtest.h>

#include "analyzer/module_analyzer.h"
#include "analyzer/pass_fixture.h"
#include "analyzer/preprocessor.h"

namespace brenn {
namespace {

// Runs the preprocessor pass with `contexts` and the definitions pass; returns the
// definitions found, then the error message if the pass failed.
std::string definitions(const std::string& source, int32_t contexts = 7) {
  // The lexer runs first, since both passes below work on its lexems. The string returned on
  // failure matches no expected value, so a source that can't be lexed shows up as a plain
  // mismatch in the calling test.
  LexedModule module(source);
  if (!module.ok())
    return "lexer failed";
  // This pass has to come before the definitions pass, because parseDefinition copies the context
  // mask of the opening keyword from the lexer. Its effect shows in the cases with #Если, which
  // expect 6 or 0 where the others expect 31.
  runPreprocessorPass(module.lexer, module.tables, contexts, *module.model);
  bool ok = findDefinitions(module.lexer, module.tables, *module.model);
  // The dump is taken even when the pass failed, so a test sees the definitions kept before the
  // error. Each dumped definition ends with a line break, which puts the error on a line of its
  // own.
  std::string out = dumpFunctions(*module.model);
  if (!ok)
    out += "error: " + utf8(module.model->errorText.text());
  return out;
}

// One module text and the whole string that definitions() must return for it, dump and error
// message together.
struct Case {
  std::string source;
  std::string expected;
};

TEST(DefinitionsTest, Headers) {
  const Case cases[] = {
      {"Процедура А() КонецПроцедуры", "Процедура А() 0 3 4 1 1 1 31 0\n"},
      {"Функция Б(Знач П1, П2 = 10, П3 = Неопределено) Экспорт\n  Возврат 1;\nКонецФункции",
       "Функция Б(Знач П1, П2 = 10, П3 = Неопределено) Экспорт 0 14 18 1 1 3 31 0\n"},
      {"Процедура В(А = \"x, (y)\", Б = - 1, В = '20240101') КонецПроцедуры",
       "Процедура В(А = \"x, (y)\", Б = - 1, В = '20240101') 0 17 18 1 1 1 31 0\n"},
      {"Процедура В( ) КонецПроцедуры", "Процедура В() 0 3 4 1 1 1 31 0\n"},
      // The by-value word is "Знач" or "Val"; "Value" is an ordinary parameter name.
      {"PROCEDURE P(VAL A, Value) EXPORT\nENDPROCEDURE",
       "Процедура P(Знач A, Value) Экспорт 0 8 9 1 1 2 31 0\n"},
      {"процедура а(знач б) экспорт конецпроцедуры",
       "Процедура а(Знач б) Экспорт 0 6 7 1 1 1 31 0\n"},
      // A comment between the bracket and the export word hides it.
      {"Процедура А() // примечание\nЭкспорт\nКонецПроцедуры", "Процедура А() 0 3 6 1 1 3 31 0\n"},
      // Keywords after a dot are member names; keywords inside brackets are not visited.
      {"Объект.Процедура(); Стр.КонецПроцедуры = 1; Б(Функция);", ""},
      {"Процедура А(Б = КонецПроцедуры)\n  Объект.КонецПроцедуры(КонецФункции);\nКонецПроцедуры",
       "Процедура А(Б = КонецПроцедуры) 0 6 14 1 1 3 31 0\n"},
      {"Процедура А() КонецПроцедуры\nПроцедура А() КонецПроцедуры",
       "Процедура А() 0 3 4 1 1 1 31 0\nПроцедура А() 5 8 9 2 2 2 31 0\n"},
      {"#Если Сервер Тогда\nФункция А() КонецФункции\n#КонецЕсли\nПроцедура Б() КонецПроцедуры",
       "Функция А() 1 4 5 2 2 2 6 0\nПроцедура Б() 7 10 11 4 4 4 31 0\n"},
  };
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the streamed
    // source tells which one failed.
    EXPECT_EQ(definitions(c.source), c.expected) << c.source;
  }
}

TEST(DefinitionsTest, DefinitionInABranchNeverActiveIsStillRecorded) {
  // The walk stores the mask without testing it, so a mask of 0 doesn't drop the definition. The
  // whole #Если line is lexem 0, which is why the keyword is lexem 1.
  EXPECT_EQ(
      definitions("#Если ВнешнееСоединение Тогда\nПроцедура А() КонецПроцедуры\n#КонецЕсли", 2),
      "Процедура А() 1 4 5 2 2 2 0 0\n");
}

TEST(DefinitionsTest, EveryStructuralError) {
  // No case has a dump before its error, because a definition is appended only after its closing
  // keyword is found. A stray closing word at top level is reported by a fixed Russian name, so
  // endfunction gives КонецФункции, while inside a body the word is quoted as written, as with
  // function.
  const Case cases[] = {
      {"А = 1;\nКонецПроцедуры", "error: Не предвиденное появление КонецПроцедуры в строке 2"},
      {"А = 1;\n\nendfunction", "error: Не предвиденное появление КонецФункции в строке 3"},
      {"Процедура // примечание", "error: В строке 1 после Функция (Процедура) должно идти имя"},
      {"Процедура 1А() КонецПроцедуры",
       "error: В строке 1 после Функция (Процедура) должно идти корректное имя"},
      {"Функция\n\"А\"()",
       "error: В строке 1 после Функция (Процедура) должно идти корректное имя"},
      {"Процедура А; КонецПроцедуры",
       "error: В строке после имени функции (процедуры) А должна идти скобка '('"},
      {"Процедура А", "error: В строке после имени функции (процедуры) А должна идти скобка '('"},
      {"Процедура А(Б]\nКонецПроцедуры",
       "error: В строке 1 при разборе определения функции (процедуры) А вместо символов ',' или "
       "')' встретилось: ]"},
      {"Процедура В(// примечание\n) КонецПроцедуры",
       "error: В строке 1 у функции В не задано имя параметра 1"},
      {"Процедура Г(А,) КонецПроцедуры", "error: В строке 1 у функции Г не задано имя параметра 2"},
      // A leading comma leaves the first parameter without a name, as a trailing one does.
      {"Процедура Г(, А) КонецПроцедуры",
       "error: В строке 1 у функции Г не задано имя параметра 1"},
      {"Процедура Е(Знач) КонецПроцедуры",
       "error: В строке 1 у функции Е не задано имя параметра 1"},
      // Parameter messages give the line of the name, not of the keyword.
      {"Процедура\nЖ(А, , Б)", "error: В строке 2 у функции Ж не задано имя параметра 2"},
      {"Процедура А(Б, 1В) КонецПроцедуры",
       "error: В строке 1 у функции (процедуры) А неверное имя параметра 2: 1В"},
      {"Процедура Д(А Б) КонецПроцедуры",
       "error: В строке 1 у функции Д после имени параметра № 1 А должен идти знак равенства"},
      {"Процедура Д(А = 1, Б(1)) КонецПроцедуры",
       "error: В строке 1 у функции Д после имени параметра № 2 Б должен идти знак равенства"},
      {"Процедура Д(А = ) КонецПроцедуры",
       "error: В строке 1 у функции Д после имени параметра № 1 А и знак равенства должно идти "
       "значение по умолчанию"},
      {"Процедура А()\n  Б();\n", "error: Не найдено завершение функции (процедуры) А из строки 1"},
      {"Процедура А() Экспорт", "error: Не найдено завершение функции (процедуры) А из строки 1"},
      {"Процедура А()\nКонецФункции",
       "error: В строке 2 непредвиденное появление КонецФункции, ожидается закрытие определения "
       "функции (процедуры) А из строки 1"},
      {"Функция\nА()\n  Процедура Б()",
       "error: В строке 3 непредвиденное появление Процедура, ожидается закрытие определения "
       "функции (процедуры) А из строки 2"},
      {"Функция А() function",
       "error: В строке 1 непредвиденное появление function, ожидается закрытие определения "
       "функции (процедуры) А из строки 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(definitions(c.source), c.expected) << c.source;
  }
}

TEST(DefinitionsTest, AFailingDefinitionKeepsTheEarlierOnes) {
  // The third definition fails on its first slot: the comma right after the bracket rules out
  // empty brackets, so a name is required. The walk stops there and Г is never reached, though it
  // is well formed.
  EXPECT_EQ(definitions("Процедура А() КонецПроцедуры\n"
                        "Процедура Б() КонецПроцедуры\n"
                        "Процедура В(,) КонецПроцедуры\n"
                        "Процедура Г() КонецПроцедуры\n"),
            "Процедура А() 0 3 4 1 1 1 31 0\n"
            "Процедура Б() 5 8 9 2 2 2 31 0\n"
            "error: В строке 3 у функции В не задано имя параметра 1");
}

TEST(DefinitionsTest, MarksTheNamesAndDigestsTheWholeDefinition) {
  const std::string source = "Перем А;\nФункция Ф(Б)\n  Возврат Ф(Б);\nКонецФункции // конец\n";
  LexedModule module(source);
  // ASSERT stops the test here on failure, before the first definition is read. This overload runs
  // the digest batch before it returns, so md5 is already filled.
  ASSERT_TRUE(findDefinitions(module.lexer, module.tables, *module.model));
  const FunctionInfo& f = module.model->functions.at(0);
  // The digest covers the text from the opening keyword to the end of the closing word, line
  // breaks included. The variable before it and the comment after it stay out.
  EXPECT_EQ(f.md5, digest(u"Функция Ф(Б)\n  Возврат Ф(Б);\nКонецФункции"));
  for (int32_t i = 0; i < module.lexer.count(); ++i) {
    // Lexem 4 is the Ф after Функция, counting Перем as 0. The Ф called in the body is lexem 9 and
    // must stay unmarked, as must the parameter and the variable.
    EXPECT_EQ(module.lexer.lexemAt(i)->declaredName, i == 4) << "lexem " << i;
  }
}

TEST(DefinitionsTest, AFailedParseKeepsEarlierDefinitionsAndNoBlocks) {
  ModuleAnalyzer analyzer;
  // This goes through the whole analyzer instead of the single pass, to see what the model holds
  // once the definitions pass has failed. В is opened as a function but closed as a procedure,
  // which findClosing rejects.
  ASSERT_FALSE(analyzer.parseFile(writeModuleFile("Перем А;\n"
                                                  "Процедура Б() КонецПроцедуры\n"
                                                  "Функция В() КонецПроцедуры\n"
                                                  "Б();\n"),
                                  7, true));
  EXPECT_EQ(utf8(analyzer.getError()),
            "В строке 3 непредвиденное появление КонецПроцедуры, ожидается закрытие определения "
            "функции (процедуры) В из строки 3");
  // The model can still be read after a failed parse, and Б, closed before the error, is in it.
  const ModuleModel& model = *analyzer.model();
  EXPECT_EQ(dumpFunctions(model), "Процедура Б() 3 6 7 2 2 2 31 0\n");
  // Nothing beyond the definitions is filled in: both blocks are absent and the calls are empty,
  // although the last source line calls Б.
  EXPECT_FALSE(model.startBlock.exists);
  EXPECT_FALSE(model.endBlock.exists);
  EXPECT_TRUE(model.strings.empty() && model.calls.empty());
}

}  // namespace
}  // namespace brenn
