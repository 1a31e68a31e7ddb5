// Version diff: two generated versions of a configuration with every kind of change.
#include "configuration/answers/version_diff.h"

#include <gtest/gtest.h>

#include "configuration/analysis/test_configuration.h"

namespace brenn::configuration {
namespace {

// The module's change and its changed parts, then each changed definition's with its moves and
// signature changes.
std::string dump(const std::vector<ModuleSummary>& before, const std::vector<ModuleSummary>& after,
                 const VersionDiff& diff) {
  std::string out;
  for (const ModuleChange& module : diff.modules) {
    // The index -1 marks a missing side, so the new module is used where there is one and the old
    // one otherwise. Both lists must be the ones the diff was made from, as the indexes point into
    // them.
    const ModuleSummary& side = module.after >= 0 ? after[module.after] : before[module.before];
    out += platform::utf16ToUtf8(side.identity.object) + " " + changeCode(module.change);
    // Parts print in the order of ModulePart, so an expected line names header before start, end,
    // definitions, order and between. Parts left Unchanged print nothing, which keeps a line such
    // as "Касса removed" bare.
    for (size_t part = 0; part < kModulePartCount; ++part) {
      if (module.parts[part] != Change::Unchanged)
        out += std::string(" ") + partCode(static_cast<ModulePart>(part)) + ":" +
               changeCode(module.parts[part]);
    }
    out += "\n";
    for (const DefinitionChange& definition : module.definitions) {
      // Definitions without a change are left out, so a definition missing from an expected text
      // is itself a claim that it compared equal.
      if (definition.change == Change::Unchanged)
        continue;
      // A renamed definition shows its new name, as in "Новая renamed"; a removed one has no new
      // side and shows its old name.
      const Text& name = definition.after >= 0
                             ? after[module.after].definitions[definition.after].name
                             : before[module.before].definitions[definition.before].name;
      out += "  " + platform::utf16ToUtf8(name) + " " + changeCode(definition.change);
      // The differences are joined in the order the diff lists them, so the expected texts also
      // fix that order.
      for (const SignatureDifference& difference : definition.signature)
        out += "; " + signatureWords(difference);
      out += "\n";
    }
  }
  return out;
}

// The bodies with a statement differ from one another, so a definition whose name is gone can
// match by body only the one meant for it: Старая has the same code as Новая in the new version,
// while the body of Удалённая turns up nowhere.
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
  // Склад here has CR LF ends throughout, so even untouched code differs in layout. Добавленная
  // has the same empty body as Прежняя but must not be taken for its rename, because Прежняя is
  // still there by name.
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
  // Склад is only "changed" although definitions were added and removed in it, as those two kinds
  // are kept for whole modules. Новая also has other line ends, but renamed is stronger than
  // layout. Удалённая prints in its old place and its loss moves none of the others; Касса
  // likewise keeps its old place, and the added Выпечка comes last.
  EXPECT_EQ(dump(before, after, diff),
            "Склад changed start:changed definitions:changed\n"
            "  Новая renamed\n"
            "  Правка changed\n"
            "  Отступы layout\n"
            "  Удалённая removed\n"
            "  Прежняя layout\n"
            "  Добавленная added\n"
            "Касса removed\n"
            "Цены unchanged\n"
            "Журнал layout definitions:layout\n"
            "  Записать layout\n"
            "Выпечка added\n");
  EXPECT_FALSE(diff.same());
  EXPECT_TRUE(diffVersions(before, before).same());
}

TEST(VersionDiff, BlocksAppearAndDisappear) {
  const ModuleSummary bare = summaryOf("a.txt", "Процедура П()\nКонецПроцедуры\n");
  // The variable before the procedure makes a start block and the statement after it an end block;
  // the procedure itself is the same on both sides.
  const ModuleSummary blocks =
      summaryOf("b.txt", "Перем А;\nПроцедура П()\nКонецПроцедуры\nА = 1;\n");
  const ModuleChange added = diffModules(bare, blocks);
  EXPECT_EQ(added.part(ModulePart::StartBlock), Change::Added);
  EXPECT_EQ(added.part(ModulePart::EndBlock), Change::Added);
  // A block that appears is Added as a part, yet it makes the module Changed, since the module is
  // present on both sides.
  EXPECT_EQ(added.change, Change::Changed);
  // The same pair with its sides swapped turns Added into Removed.
  EXPECT_EQ(diffModules(blocks, bare).part(ModulePart::StartBlock), Change::Removed);
}

// Files of no kind that share a stem share a key; a version against itself is still the same.
TEST(VersionDiff, ModulesOfOneKeyPairInOrder) {
  // The definitions have different names, so pairing a module with the wrong one of the three
  // would show up as a change instead of "unchanged".
  const std::vector<ModuleSummary> version = {
      summaryOf("a\\z.txt", "Процедура А()\nКонецПроцедуры\n"),
      summaryOf("b/z.txt", "Процедура Б()\nКонецПроцедуры\n"),
      summaryOf("z.txt", "Процедура В()\nКонецПроцедуры\n")};
  EXPECT_EQ(dump(version, version, diffVersions(version, version)),
            "z unchanged\nz unchanged\nz unchanged\n");
}

// One module's two versions: each kind of change, told by the part that changed.
TEST(VersionDiff, EachKindOfChangeOfOneModule) {
  // The text has a place for the kinds of change to land: a header comment, a comment inside a
  // body, a string continued on a second line, and a comment above the second definition.
  const std::string original =
      "// Copyright (c) 2024\n\nПроцедура Проба(А) Экспорт\n  // шаг\n  А = \"x\n  |y\";\n"
      "КонецПроцедуры\n\n// Служебные\nПроцедура Вторая()\n  Б = 1;\nКонецПроцедуры\n";
  struct Case {
    const char* text;
    const char* dump;
  };
  // Most cases alter one thing, so a part that reacts to its neighbour's change adds an unexpected
  // word. When the two definitions swap places only Вторая is told as moved, its comment
  // travelling with it. In the region case the opening line belongs to Вторая, while the closing
  // line after it falls to the between part. The last case alters both headings and no body, which
  // still counts as changed code.
  const Case cases[] = {
      {"// Copyright (c) 2025\n\nПроцедура Проба(А) Экспорт\n  // шаг\n  А = \"x\n  |y\";\n"
       "КонецПроцедуры\n\n// Служебные\nПроцедура Вторая()\n  Б = 1;\nКонецПроцедуры\n",
       "b comments header:comments\n"},
      // A comment and a continuation line re-indented, a blank line and CR LF.
      {"// Copyright (c) 2024\r\n\r\nПроцедура Проба(А) Экспорт\r\n\t\t// шаг\r\n  А = "
       "\"x\r\n\t|y\";"
       "\r\nКонецПроцедуры\r\n\r\n\r\n// Служебные\r\nПроцедура Вторая()\r\n  Б = "
       "1;\r\nКонецПроцедуры\r\n",
       "b layout definitions:layout\n  Проба layout\n  Вторая layout\n"},
      {"// Copyright (c) 2024\n\nПроцедура Проба(А) Экспорт\n  // другой шаг\n  А = \"x\n  |y\";\n"
       "КонецПроцедуры\n\n// Служебные\nПроцедура Вторая()\n  Б = 1;\nКонецПроцедуры\n",
       "b comments definitions:comments\n  Проба comments\n"},
      // The comment before a definition describes it.
      {"// Copyright (c) 2024\n\nПроцедура Проба(А) Экспорт\n  // шаг\n  А = \"x\n  |y\";\n"
       "КонецПроцедуры\n\n// Внутренние\nПроцедура Вторая()\n  Б = 1;\nКонецПроцедуры\n",
       "b comments definitions:comments\n  Вторая comments\n"},
      {"// Copyright (c) 2024\n\nПроцедура ПРОБА(А) Экспорт\n  // шаг\n  А = \"x\n  |y\";\n"
       "КонецПроцедуры\n\n// Служебные\nПроцедура Вторая()\n  Б = 1;\nКонецПроцедуры\n",
       "b renamed definitions:renamed\n  ПРОБА renamed\n"},
      {"// Copyright (c) 2024\n\nПроцедура Опыт(А) Экспорт\n  // шаг\n  А = \"x\n  |y\";\n"
       "КонецПроцедуры\n\n// Служебные\nПроцедура Вторая()\n  Б = 1;\nКонецПроцедуры\n",
       "b renamed definitions:renamed\n  Опыт renamed\n"},
      {"// Copyright (c) 2024\n\n// Служебные\nПроцедура Вторая()\n  Б = 1;\nКонецПроцедуры\n\n"
       "Процедура Проба(А) Экспорт\n  // шаг\n  А = \"x\n  |y\";\nКонецПроцедуры\n",
       "b moved order:moved\n  Вторая moved\n"},
      {"// Copyright (c) 2024\n\nПроцедура Проба(А) Экспорт\n  // шаг\n  А = \"x\n  |y\";\n"
       "КонецПроцедуры\n\n// Служебные\nПроцедура Вторая()\n  Б = 2;\nКонецПроцедуры\n",
       "b changed definitions:changed\n  Вторая changed\n"},
      {"// Copyright (c) 2024\n\nПроцедура Проба(А) Экспорт\n  // шаг\n  А = \"x\n  |y\";\n"
       "КонецПроцедуры\n",
       "b changed definitions:changed\n  Вторая removed\n"},
      // A section comment become a region.
      {"// Copyright (c) 2024\n\nПроцедура Проба(А) Экспорт\n  // шаг\n  А = \"x\n  |y\";\n"
       "КонецПроцедуры\n\n#Область Служебные\nПроцедура Вторая()\n  Б = 1;\nКонецПроцедуры\n"
       "#КонецОбласти\n",
       "b comments definitions:comments between:comments\n  Вторая comments\n"},
      {"// Copyright (c) 2024\n\nПроцедура Проба(Знач А, Б = 1)\n  // шаг\n  А = \"x\n  |y\";\n"
       "КонецПроцедуры\n\n// Служебные\nФункция Вторая()\n  Б = 1;\nКонецФункции\n",
       "b changed definitions:changed\n  Проба changed; Знач added to А; parameter Б added; "
       "export removed\n  Вторая changed; now a function\n"},
  };
  const std::vector<ModuleSummary> old = {summaryOf("a.txt", original)};
  for (const Case& c : cases) {
    const std::vector<ModuleSummary> now = {summaryOf("b.txt", c.text)};
    VersionDiff diff;
    // The two files have different names, and pairing by identity would tell one module removed
    // and one added, so the modules are compared directly. This gives indexes of 0, which is why
    // the lists handed to dump hold one module apiece.
    diff.modules.push_back(diffModules(old[0], now[0]));
    EXPECT_EQ(dump(old, now, diff), c.dump) << c.text;
  }
}

TEST(VersionDiff, ParametersPairedByNameThenByPlace) {
  struct Case {
    const char* before;
    const char* after;
    // Only the definition's line; the module's line is the same for all the cases and is put
    // before it in the check.
    const char* dump;
  };
  // Names pair first: with Новый put between А and Б, Б keeps its partner and only Новый is added,
  // and when Б is dropped, В is not taken for its new name though it now stands second. Б and В,
  // both left without a partner in second place, make a rename. Gaining a default counts as a
  // changed default, and а pairs with А with no rename told.
  const Case cases[] = {
      {"А, Б", "А, Новый, Б", "  П changed; parameter Новый added\n"},
      {"А, Б", "А, В", "  П changed; parameter Б renamed to В\n"},
      {"А, Б, В", "А, В", "  П changed; parameter Б removed\n"},
      {"А = 1, Б", "А = 2, Знач Б = \"\"",
       "  П changed; default of А changed; default of Б changed; Знач added to Б\n"},
      {"Знач а", "А", "  П changed; Знач removed from А\n"},
  };
  for (const Case& c : cases) {
    // The body is empty on both sides, so whatever is reported comes from the heading alone.
    const std::vector<ModuleSummary> old = {
        summaryOf("a.txt", std::string("Процедура П(") + c.before + ")\nКонецПроцедуры\n")};
    const std::vector<ModuleSummary> now = {
        summaryOf("a.txt", std::string("Процедура П(") + c.after + ")\nКонецПроцедуры\n")};
    VersionDiff diff;
    diff.modules.push_back(diffModules(old[0], now[0]));
    EXPECT_EQ(dump(old, now, diff), "a changed definitions:changed\n" + std::string(c.dump))
        << c.before << " -> " << c.after;
  }
}

}  // namespace
}  // namespace brenn::configuration
