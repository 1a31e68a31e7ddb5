// Check problems over a small configuration: a problem of each rule, the marks that silence
// them, and fingerprints that stay when lines move.
#include "configuration/answers/check_problems.h"

#include <gtest/gtest.h>

#include "configuration/analysis/test_configuration.h"
#include "configuration/answers/check_baseline.h"

namespace brenn::configuration {
namespace {

const char kStock[] =
    "Функция Остаток(Товар, Склад = Неопределено) Экспорт\r\n  Возврат 0;\r\nКонецФункции\r\n"
    "Процедура Внутренняя()\r\nКонецПроцедуры\r\n"
    "Procedure Unused() Export\r\nEndProcedure\r\n";

// A common module that calls the common module Склад in every way a rule looks at, in both
// languages; `blank` lines stand before it.
std::string orderModule(int blank = 0) {
  std::string text;
  // Each round puts one more line break ahead of the text, so every line number grows by one while
  // the calls, their definitions and their order stay the same.
  for (int i = 0; i < blank; ++i)
    text += "\r\n";
  return text +
         "Процедура Провести() Экспорт\r\n"
         "  А = Склад.Остаток(1);\r\n"
         "  Б = Склад.Остаток();\r\n"         // too few
         "  В = Склад.Остаток(1, 2, 3);\r\n"  // too many
         "  Склад.Внутренняя();\r\n"          // not exported
         "  Склад.Пропала(); // brenn: ignore unresolved-call\r\n"
         "  // brenn: ignore not-exported\r\n"
         "  Склад.Внутренняя();\r\n"
         "  Склад.Пропала();\r\n"  // unresolved
         "КонецПроцедуры\r\n"
         "Procedure Post(Склад)\r\n"
         "  Склад.Write();\r\n"  // a parameter of the module's name
         "EndProcedure\r\n"
         "Procedure PostAgain()\r\n"
         "  x = Склад.Остаток(1, 2, 3);\r\n"
         "EndProcedure\r\n";
}

// The order of the entries matters: problems come out by module index, and the fingerprint test
// counts on Заказы being module 1, the only one that `blank` moves.
std::vector<ModuleSummary> configuration(int blank = 0) {
  return configurationOf({{"cfg/CommonModules/Склад/Ext/Module.brn", kStock},
                          {"cfg/CommonModules/Заказы/Ext/Module.brn", orderModule(blank)},
                          // In an object module the name may be a tabular section's.
                          {"cfg/Documents/Заказ/Ext/ObjectModule.brn",
                           "Процедура П()\n  Склад.Очистить();\nКонецПроцедуры\n"},
                          // Modules named by a string: one that is missing is an optional part.
                          {"cfg/CommonModules/ОбщегоНазначения/Ext/Module.brn",
                           "Функция ОбщийМодуль(Имя) Экспорт\nКонецФункции\n"},
                          {"cfg/CommonModules/Опции/Ext/Module.brn",
                           "Процедура Включить()\n"
                           "  Модуль = ОбщегоНазначения.ОбщийМодуль(\"Склад\");\n"
                           "  Модуль.Нет();\n"
                           "  Другой = ОбщегоНазначения.ОбщийМодуль(\"Отсутствует\");\n"
                           "  Другой.Что();\n"
                           "КонецПроцедуры\n"}});
}

// One line a problem, as "OBJECT:LINE:COLUMN RULE MESSAGE", so that a single comparison checks
// order, place, rule and wording. A place that is not known shows as 0.
std::string dump(const std::vector<Problem>& problems, const std::vector<ModuleSummary>& modules) {
  std::string out;
  for (const Problem& problem : problems) {
    out += platform::utf16ToUtf8(modules[problem.module].identity.object) + ":" +
           std::to_string(problem.line) + ":" + std::to_string(problem.column) + " " +
           ruleRow(problem.rule).id + " " + platform::utf16ToUtf8(problem.message) + "\n";
  }
  return out;
}

// An empty `rules` leaves the default set as it is, since apply skips empty pieces. A wrong rule
// id fails the test with apply's reason, but the run goes on with the changes made before it.
std::vector<Problem> problemsOf(const std::vector<ModuleSummary>& modules, const char* rules = "") {
  RuleSet set;
  std::string error;
  EXPECT_TRUE(set.apply(rules, error)) << error;
  return findProblems(modules, crossReference(modules), set);
}

TEST(CheckProblems, EachRuleAtItsCallAndMarksSilenceThem) {
  const std::vector<ModuleSummary> modules = configuration();
  EXPECT_EQ(dump(problemsOf(modules), modules),
            "Заказы:3:7 argument-count Склад.Остаток needs 1 arguments at least, 0 given\n"
            "Заказы:4:7 argument-count Склад.Остаток takes 2 arguments at most, 3 given\n"
            "Заказы:5:3 not-exported Склад.Внутренняя reaches a procedure that is not exported\n"
            "Заказы:9:3 unresolved-call Склад.Пропала reaches no procedure: CommonModules.Склад "
            "defines none of that name\n"
            "Заказы:12:3 probable-variable Склад.Write: a parameter or variable has the module's "
            "name; a method of it?\n"
            "Заказы:15:7 argument-count Склад.Остаток takes 2 arguments at most, 3 given\n"
            "Заказ:2:3 possible-attribute Склад.Очистить reaches no exported procedure: an "
            "attribute or tabular section?\n"
            "Опции:3:3 unresolved-call Модуль.Нет reaches no procedure: CommonModules.Склад "
            "defines none of that name\n");
  // Turning argument-count off leaves the other problems in place. An unused export has column 0,
  // as only its definition's line is known. Остаток and ОбщийМодуль are exported too but have
  // callers in other modules, so they are not listed.
  EXPECT_EQ(dump(problemsOf(modules,
                            "-argument-count,-probable-variable,-possible-attribute,"
                            "+unused-export"),
                 modules),
            "Склад:6:0 unused-export exported Unused is called by no module\n"
            "Заказы:1:0 unused-export exported Провести is called by no module\n"
            "Заказы:5:3 not-exported Склад.Внутренняя reaches a procedure that is not exported\n"
            "Заказы:9:3 unresolved-call Склад.Пропала reaches no procedure: CommonModules.Склад "
            "defines none of that name\n"
            "Опции:3:3 unresolved-call Модуль.Нет reaches no procedure: CommonModules.Склад "
            "defines none of that name\n");
}

TEST(CheckProblems, ParseErrorAtTheAnalyzersPlace) {
  AnalysisSettings settings;
  const std::vector<ModuleSummary> modules = {
      analyseModuleBytes("cfg/Broken.brn", identifyModule(u"cfg/Broken.brn"),
                         "Процедура А()\n  Б = \"abc\n", settings)};
  const std::vector<Problem> problems = problemsOf(modules);
  // An assertion that stops the test, since the lines after it read problems[0].
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rule, Rule::ParseError);
  EXPECT_EQ(problems[0].line, 2);
  EXPECT_EQ(problems[0].column, 7);
  // The analyzer's message must come through unchanged.
  EXPECT_EQ(problems[0].message, modules[0].error);
}

TEST(CheckProblems, FingerprintsStayWhenEveryLineShifts) {
  const std::vector<ModuleSummary> before = configuration();
  const std::vector<ModuleSummary> after = configuration(1);
  // The exports are switched on so that both kinds of fingerprint are compared: those made from a
  // call and its ordinal, and those made from a definition's name alone.
  const std::vector<Problem> old = problemsOf(before, "+unused-export");
  const std::vector<Problem> shifted = problemsOf(after, "+unused-export");
  // The loop reads both lists by one index, so unequal sizes must end the test here.
  ASSERT_EQ(old.size(), shifted.size());
  for (size_t i = 0; i < old.size(); ++i) {
    EXPECT_EQ(shifted[i].line, old[i].line + (old[i].module == 1 ? 1 : 0)) << i;
    EXPECT_EQ(shifted[i].fingerprint, old[i].fingerprint) << i;
  }
  // The same call in a definition, in another and under another rule: each its own.
  EXPECT_NE(old[1].fingerprint, old[2].fingerprint);
  EXPECT_NE(old[2].fingerprint, old[6].fingerprint);
  // A baseline line holds the fingerprint, rule and module but no place, so moved code must give
  // the very same text.
  EXPECT_EQ(baselineText(old, before), baselineText(shifted, after));
}

TEST(CheckBaseline, WrittenSortedAndReadBack) {
  const std::vector<ModuleSummary> modules = configuration();
  const std::vector<Problem> problems = problemsOf(modules);
  const std::string text = baselineText(problems, modules);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "# brenn check baseline: problems known before, one a line: FINGERPRINT RULE MODULE");
  // The leading space and the line break pin the rule and module fields at the end of a line,
  // without fixing the fingerprint's value.
  EXPECT_NE(text.find(" argument-count CommonModules.Заказы\n"), std::string::npos);
  std::unordered_set<std::string> known;
  std::string error;
  ASSERT_TRUE(readBaseline(text, known, error)) << error;
  EXPECT_EQ(known.size(), problems.size());
  EXPECT_TRUE(problemsNotIn(problems, known).empty());
  // With one fingerprint forgotten, just that problem must count as new.
  known.erase(problems[2].fingerprint);
  const std::vector<Problem> left = problemsNotIn(problems, known);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].fingerprint, problems[2].fingerprint);
  EXPECT_FALSE(readBaseline("# x\n\nnot-a-fingerprint rule\n", known, error));
  EXPECT_EQ(error, "line 3: no fingerprint");
}

TEST(CheckRules, ChangesByIdAndUnknownRules) {
  RuleSet rules;
  EXPECT_TRUE(rules.isOn(Rule::ParseError));
  EXPECT_FALSE(rules.isOn(Rule::UnusedExport));
  std::string error;
  // One string may turn one rule on and another off, whatever their defaults.
  EXPECT_TRUE(rules.apply("+unused-export,-parse-error", error));
  EXPECT_TRUE(rules.isOn(Rule::UnusedExport));
  EXPECT_FALSE(rules.isOn(Rule::ParseError));
  EXPECT_FALSE(rules.apply("-no-such-rule", error));
  // The reason names the id without its sign.
  EXPECT_EQ(error, "no rule 'no-such-rule'");
}

}  // namespace
}  // namespace brenn::configuration
