// Tests of module summaries: what a workspace keeps of every module is kept once.
#include "configuration/analysis/module_summary.h"

#include <gtest/gtest.h>

#include "configuration/analysis/module_analysis.h"
#include "configuration/analysis/summary_cache_format.h"

namespace brenn::configuration {
namespace {

// Region lines warn, each with the same text; a misplaced #КонецЕсли with another.
TEST(ModuleSummary, WarningsThatSayTheSameShareOneText) {
  // Warnings are kept only on request, so without this setting there would be nothing to compare.
  AnalysisSettings settings;
  settings.keepWarnings = true;
  const std::string path = "CommonModules/Склад/Ext/Module.brn";
  // The four region lines account for four of the six warnings expected below.
  const ModuleSummary analysed = analyseModuleBytes(
      path, identifyModule(platform::utf8ToUtf16(path)),
      "#Область А\nПроцедура П()\nКонецПроцедуры\n#КонецОбласти\n#Область Б\n#КонецОбласти\n"
      "#Если Тогда\n#КонецЕсли\n",
      settings);
  ModuleSummary cached;
  // The round trip checks that sharing survives the cache format, not just the analysis.
  ASSERT_TRUE(decodeSummary(encodeSummary(analysed), cached));
  // The cast only adds const: both pointers need one type for the braced list to be deduced.
  for (const ModuleSummary* summary : {&analysed, const_cast<const ModuleSummary*>(&cached)}) {
    const std::vector<WarningSummary>& warnings = summary->warnings;
    // An assertion that stops the test, since index 5 is read next.
    ASSERT_EQ(warnings.size(), 6u);
    // Two different texts must be present, or the pairs below would never test that unequal texts
    // stay apart.
    EXPECT_NE(warnings[0].text.view(), warnings[5].text.view());
    for (size_t a = 0; a < warnings.size(); ++a) {
      for (size_t b = 0; b < warnings.size(); ++b)
        EXPECT_EQ(warnings[a].text.sharesWith(warnings[b].text),
                  warnings[a].text.view() == warnings[b].text.view())
            << a << " " << b;
    }
  }
}

// A module's calls of one procedure keep its name once, in the summary and read back alike.
TEST(ModuleSummary, CallsOfOneNameShareIt) {
  AnalysisSettings settings;
  // Касса is not registered here: the source reaches it by name, through the variable Модуль.
  settings.commonModules = {u"Склад", u"ОбщегоНазначения"};
  const std::string path = "Documents/Заказ/Ext/ObjectModule.brn";
  const ModuleSummary analysed = analyseModuleBytes(
      path, identifyModule(platform::utf8ToUtf16(path)),
      "Процедура А()\n  Склад.Списать(1);\n  Склад.Принять();\n  Склад.Списать(2);\n"
      "  Модуль = ОбщегоНазначения.ОбщийМодуль(\"Касса\");\n  Модуль.Открыть();\n"
      "  Модуль.Открыть();\nКонецПроцедуры\n",
      settings);
  ModuleSummary cached;
  ASSERT_TRUE(decodeSummary(encodeSummary(analysed), cached));
  for (const ModuleSummary* summary : {&analysed, const_cast<const ModuleSummary*>(&cached)}) {
    const std::vector<CallSummary>& calls = summary->calls;
    // Склад.Списать twice, and Касса.Открыть twice by module name, written the same.
    int shared[2] = {0, 0};
    for (size_t a = 0; a < calls.size(); ++a) {
      // Starting after `a` counts each pair once, so a name used by two calls adds 1.
      for (size_t b = a + 1; b < calls.size(); ++b) {
        shared[0] += calls[a].name.sharesWith(calls[b].name);
        // Empty written texts share with each other as well, as the check below expects, so they
        // are left out of the count.
        shared[1] += !calls[a].written.empty() && calls[a].written.sharesWith(calls[b].written);
        EXPECT_EQ(calls[a].name.sharesWith(calls[b].name),
                  calls[a].name.view() == calls[b].name.view())
            << a << " " << b;
        EXPECT_EQ(calls[a].written.sharesWith(calls[b].written),
                  calls[a].written.view() == calls[b].written.view())
            << a << " " << b;
      }
    }
    // One pair for Склад.Списать and one for Касса.Открыть.
    EXPECT_EQ(shared[0], 2);
    // Only the two calls written as Модуль.Открыть make a pair.
    EXPECT_EQ(shared[1], 1);
  }
}

// The parameters, their defaults and the variables of a module's definitions keep each name once.
TEST(ModuleSummary, ParametersAndVariablesOfOneNameShareIt) {
  const std::string path = "CommonModules/Склад/Ext/Module.brn";
  const ModuleSummary analysed =
      analyseModuleBytes(path, identifyModule(platform::utf8ToUtf16(path)),
                         "Процедура А(Товар, Режим = \"Все\")\n  Итог = 1;\nКонецПроцедуры\n"
                         "Процедура Б(Знач Товар, Режим = \"Все\")\n  Итог = 2;\nКонецПроцедуры\n",
                         AnalysisSettings());
  ModuleSummary cached;
  ASSERT_TRUE(decodeSummary(encodeSummary(analysed), cached));
  for (const ModuleSummary* summary : {&analysed, const_cast<const ModuleSummary*>(&cached)}) {
    ASSERT_EQ(summary->definitions.size(), 2u);
    const DefinitionSummary& a = summary->definitions[0];
    const DefinitionSummary& b = summary->definitions[1];
    ASSERT_EQ(a.parameters.size(), 2u);
    ASSERT_EQ(b.parameters.size(), 2u);
    // Итог is the only local: the parameters are not counted among them.
    ASSERT_EQ(a.locals.size(), 1u);
    ASSERT_EQ(b.locals.size(), 1u);
    // Товар is passed by value in the second procedure only; its name is shared all the same,
    // because the passing mode is kept in the form.
    EXPECT_TRUE(a.parameters[0].sharesWith(b.parameters[0]));
    EXPECT_TRUE(a.parameters[1].sharesWith(b.parameters[1]));
    EXPECT_TRUE(a.parameterForms[1].defaultValue->sharesWith(*b.parameterForms[1].defaultValue));
    EXPECT_TRUE(a.locals[0].sharesWith(b.locals[0]));
    EXPECT_EQ(a.locals[0].view(), u"Итог");
    // A parameter without a default must come back from the cache with no value, not with an empty
    // text.
    EXPECT_FALSE(a.parameterForms[0].defaultValue);
  }
}

}  // namespace
}  // namespace brenn::configuration
