// Version diff: two generated versions of a configuration with every kind of change.
#include "configuration/answers/version_diff.h"

#include <gtest/gtest.h>

#include "configuration/analysis/test_configuration.h"

namespace brenn::configuration {
namespace {

std::string dump(const std::vector<ModuleSummary>& before, const std::vector<ModuleSummary>& after,
                 const VersionDiff& diff) {
  std::string out;
  for (const ModuleChange& module : diff.modules) {
    const ModuleSummary& side = module.after >= 0 ? after[module.after] : before[module.before];
    out += platform::utf16ToUtf8(side.identity.object) + " " + changeCode(module.change);
    if (module.startBlock != Change::Unchanged)
      out += std::string(" start:") + changeCode(module.startBlock);
    if (module.endBlock != Change::Unchanged)
      out += std::string(" end:") + changeCode(module.endBlock);
    out += "\n";
    for (const DefinitionChange& definition : module.definitions) {
      if (definition.change == Change::Unchanged)
        continue;
      const Text& name = definition.after >= 0
                             ? after[module.after].definitions[definition.after].name
                             : before[module.before].definitions[definition.before].name;
      out += "  " + platform::utf16ToUtf8(name) + " " + changeCode(definition.change) + "\n";
    }
  }
  return out;
}

const char kStock[] =
    "Перем Кэш;\n"
    "Процедура Старая() Экспорт\n  А = 1;\nКонецПроцедуры\n"
    "Процедура Правка()\n  Б = 1;\nКонецПроцедуры\n"
    "Процедура Отступы()\n  В = 1;\nКонецПроцедуры\n"
    "Процедура Удалённая()\n  Г = 1;\nКонецПроцедуры\n"
    "Процедура Прежняя()\nКонецПроцедуры\n";

TEST(VersionDiff, TellsEveryKindOfChangeApart) {
  const std::vector<ModuleSummary> before = configurationOf({
      {"old/CommonModules/Склад/Ext/Module.src", kStock},
      {"old/CommonModules/Касса/Ext/Module.src", "Процедура Открыть()\nКонецПроцедуры\n"},
      {"old/CommonModules/Цены/Ext/Module.src", "Процедура Цена()\nКонецПроцедуры\n"},
      {"old/CommonModules/Журнал/Ext/Module.src",
       "Процедура Записать()\n  А = 1;\nКонецПроцедуры\n"},
  });
  const std::vector<ModuleSummary> after = configurationOf({
      // The other layout of the same modules.
      {"new/ОбщийМодуль.Склад.Модуль.txt",
       "Перем Кэш, Ещё;\r\n"
       "Процедура Новая() Экспорт\r\n  А = 1;\r\nКонецПроцедуры\r\n"
       "Процедура Правка()\r\n  Б = 2;\r\nКонецПроцедуры\r\n"
       "Процедура Отступы()\r\n\t\tВ   =   1;\r\nКонецПроцедуры\r\n"
       "Процедура Прежняя()\r\nКонецПроцедуры\r\n"
       "Процедура Добавленная()\r\nКонецПроцедуры\r\n"},
      {"new/ОбщийМодуль.Цены.Модуль.txt", "Процедура Цена()\nКонецПроцедуры\n"},
      {"new/ОбщийМодуль.Журнал.Модуль.txt",
       "Процедура Записать()\r\n\tА = 1;\r\nКонецПроцедуры\r\n"},
      {"new/ОбщийМодуль.Выпечка.Модуль.txt", "Процедура Испечь()\nКонецПроцедуры\n"},
  });
  const VersionDiff diff = diffVersions(before, after);
  EXPECT_EQ(dump(before, after, diff),
            "Склад changed start:changed\n"
            "  Новая renamed\n"
            "  Правка changed\n"
            "  Отступы layout\n"
            "  Удалённая removed\n"
            "  Прежняя layout\n"
            "  Добавленная added\n"
            "Касса removed\n"
            "Цены unchanged\n"
            "Журнал layout\n"
            "  Записать layout\n"
            "Выпечка added\n");
  EXPECT_FALSE(diff.same());
  EXPECT_TRUE(diffVersions(before, before).same());
}

TEST(VersionDiff, BlocksAppearAndDisappear) {
  const ModuleSummary bare = summaryOf("a.txt", "Процедура П()\nКонецПроцедуры\n");
  const ModuleSummary blocks =
      summaryOf("b.txt", "Перем А;\nПроцедура П()\nКонецПроцедуры\nА = 1;\n");
  const ModuleChange added = diffModules(bare, blocks);
  EXPECT_EQ(added.startBlock, Change::Added);
  EXPECT_EQ(added.endBlock, Change::Added);
  EXPECT_EQ(added.change, Change::Changed);
  EXPECT_EQ(diffModules(blocks, bare).startBlock, Change::Removed);
}

// Files of no kind that share a stem share a key; a version against itself is still the same.
TEST(VersionDiff, ModulesOfOneKeyPairInOrder) {
  const std::vector<ModuleSummary> version = {
      summaryOf("a\\z.txt", "Процедура А()\nКонецПроцедуры\n"),
      summaryOf("b/z.txt", "Процедура Б()\nКонецПроцедуры\n"),
      summaryOf("z.txt", "Процедура В()\nКонецПроцедуры\n")};
  EXPECT_EQ(dump(version, version, diffVersions(version, version)),
            "z unchanged\nz unchanged\nz unchanged\n");
}

}  // namespace
}  // namespace brenn::configuration
