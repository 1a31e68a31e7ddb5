// Broken callers: which changes of a common module's definitions list which calls of the new
// version.
#include "configuration/answers/broken_callers.h"

#include <gtest/gtest.h>

#include "configuration/analysis/test_configuration.h"

namespace brenn::configuration {
namespace {

// "Name: caller lines" for each change listed.
std::string dump(const std::vector<ModuleSummary>& before, const std::vector<ModuleSummary>& after,
                 const VersionDiff& diff, const CrossReference& xref) {
  std::string out;
  for (const BrokenCallers& broken : brokenCallers(diff, before, after, xref)) {
    const ModuleChange& module = diff.modules[broken.module];
    const DefinitionChange& change = module.definitions[broken.definition];
    out += platform::utf16ToUtf8(before[module.before].definitions[change.before].name) + ":";
    for (int32_t call : broken.calls)
      out += " " + std::to_string(after[xref.calls[call].module].calls[xref.calls[call].call].line);
    out += "\n";
  }
  return out;
}

TEST(BrokenCallers, RemovedRenamedAndChangedHeadingsOnly) {
  const std::string stock =
      "Процедура Списать(Товар) Экспорт\nКонецПроцедуры\n"
      "Процедура Старая() Экспорт\nКонецПроцедуры\n"
      "Процедура Своя()\nКонецПроцедуры\n"
      "Процедура Тихая() Экспорт\nКонецПроцедуры\n";
  const std::string caller =
      "Процедура Вызов()\n  Склад.Списать(1);\n  Склад.Старая();\n  Склад.Тихая();\n"
      "  Склад.СТАРАЯ();\nКонецПроцедуры\n";
  struct Case {
    const char* stock;
    const char* broken;
  };
  const Case cases[] = {
      // Старая removed breaks its calls in any letter case; Своя, no export and never called,
      // is not listed.
      {"Процедура Списать(Товар) Экспорт\nКонецПроцедуры\n"
       "Процедура Тихая() Экспорт\nКонецПроцедуры\n",
       "Старая: 3 5\n"},
      // Renamed: the calls of the old name break; only in letter case: none does.
      {"Процедура Списать(Товар) Экспорт\nКонецПроцедуры\n"
       "Процедура Новая() Экспорт\nКонецПроцедуры\n"
       "Процедура Своя()\nКонецПроцедуры\n"
       "Процедура ТИХАЯ() Экспорт\nКонецПроцедуры\n",
       "Старая: 3 5\n"},
      // A parameter added breaks the caller; the export removed makes it fail; an export added
      // breaks nobody.
      {"Процедура Списать(Товар, Склад) Экспорт\nКонецПроцедуры\n"
       "Процедура Старая() Экспорт\nКонецПроцедуры\n"
       "Процедура Своя() Экспорт\nКонецПроцедуры\n"
       "Процедура Тихая()\nКонецПроцедуры\n",
       "Списать: 2\nТихая: 4\n"},
  };
  const std::vector<ModuleSummary> before =
      configurationOf({{"CommonModules/Склад/Ext/Module.brn", stock},
                       {"CommonModules/Цены/Ext/Module.brn", caller}});
  for (const Case& c : cases) {
    const std::vector<ModuleSummary> after =
        configurationOf({{"CommonModules/Склад/Ext/Module.brn", c.stock},
                         {"CommonModules/Цены/Ext/Module.brn", caller}});
    const VersionDiff diff = diffVersions(before, after);
    EXPECT_EQ(dump(before, after, diff, crossReference(after)), c.broken) << c.stock;
  }
}

}  // namespace
}  // namespace brenn::configuration
