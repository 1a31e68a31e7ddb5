// Tests of module summaries: what a workspace keeps of every module is kept once.
#include "configuration/analysis/module_summary.h"

#include <gtest/gtest.h>

#include "configuration/analysis/module_analysis.h"
#include "configuration/analysis/summary_cache_format.h"

namespace brenn::configuration {
namespace {

// Region lines warn, each with the same text; a misplaced #КонецЕсли with another.
TEST(ModuleSummary, WarningsThatSayTheSameShareOneText) {
  AnalysisSettings settings;
  settings.keepWarnings = true;
  const std::string path = "CommonModules/Склад/Ext/Module.brn";
  const ModuleSummary analysed = analyseModuleBytes(
      path, identifyModule(platform::utf8ToUtf16(path)),
      "#Область А\nПроцедура П()\nКонецПроцедуры\n#КонецОбласти\n#Область Б\n#КонецОбласти\n"
      "#Если Тогда\n#КонецЕсли\n",
      settings);
  ModuleSummary cached;
  ASSERT_TRUE(decodeSummary(encodeSummary(analysed), cached));
  for (const ModuleSummary* summary : {&analysed, const_cast<const ModuleSummary*>(&cached)}) {
    const std::vector<WarningSummary>& warnings = summary->warnings;
    ASSERT_EQ(warnings.size(), 6u);
    EXPECT_NE(*warnings[0].text, *warnings[5].text);
    for (size_t a = 0; a < warnings.size(); ++a) {
      for (size_t b = 0; b < warnings.size(); ++b)
        EXPECT_EQ(warnings[a].text == warnings[b].text, *warnings[a].text == *warnings[b].text)
            << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace brenn::configuration
