// Cross-reference over a small generated configuration in both layouts, with the interface
// files the reader writes.
#include "configuration/answers/cross_reference.h"

#include <gtest/gtest.h>

#include "configuration/analysis/test_configuration.h"

namespace brenn::configuration {
namespace {

const std::vector<ModuleSource> kConfiguration = {
    {"cfg/CommonModules/Склад/Ext/Module.src",
     "Функция Остаток(Товар) Экспорт\r\n  Возврат Внутренняя();\r\nКонецФункции\r\n"
     "Функция Внутренняя()\r\n  Возврат 0;\r\nКонецФункции\r\n"
     "Процедура Забытая() Экспорт\r\nКонецПроцедуры\r\n"},
    {"cfg/ОбщийМодуль.Цены.Модуль.txt",
     "Функция Цена(Товар) Экспорт\n  Возврат Склад.Остаток(Товар);\nКонецФункции\n"},
    {"cfg/Catalogs/Товары/Ext/ManagerModule.src",
     "Функция Найти(Код) Экспорт\nКонецФункции\nПроцедура Скрытая()\nКонецПроцедуры\n"},
    {"cfg/Documents/Заказ/Ext/ObjectModule.src",
     "Процедура Провести(Склад) Экспорт\n"
     "  Склад.Записать();\n"  // the parameter hides the module
     "  Цены.Цена(1);\n"
     "  Справочники.Товары.Найти(1);\n"
     "  Справочники.Товары.НайтиПоКоду(1);\n"  // the platform's own method
     "  Справочники.Товары.Скрытая();\n"
     "КонецПроцедуры\n"},
    // As the reader writes an interface: byte-order mark, one call a line, CR LF.
    {"interfaces/Интерфейс.Основной.Модуль.txt",
     "\xEF\xBB\xBFСклад.Остаток();\r\nСклад.Внутренняя();\r\nСклад.Нет();\r\n"
     "Касса.Открыть();\r\n"},
    // Called through a collection whose calls are not filed: its export is not taken as unused.
    {"cfg/SettingsStorages/Варианты/Ext/ManagerModule.brn",
     "Процедура Сохранить() Экспорт\nКонецПроцедуры\n"},
};

std::string dumpCall(const std::vector<ModuleSummary>& modules, const ResolvedCall& call) {
  const ModuleSummary& module = modules[call.module];
  const CallSummary& summary = module.calls[call.call];
  std::string out = platform::utf16ToUtf8(module.identity.object) + ":" +
                    std::to_string(summary.line) + " " + platform::utf16ToUtf8(summary.name) + " " +
                    outcomeCode(call.outcome);
  if (call.target.definition >= 0)
    out +=
        " " + platform::utf16ToUtf8(modules[call.target.module].identity.object) + "." +
        platform::utf16ToUtf8(modules[call.target.module].definitions[call.target.definition].name);
  return out;
}

TEST(CrossReference, ResolvesEachCallToWhatItReaches) {
  std::vector<ModuleSource> sources = kConfiguration;
  // Касса is registered as a common module by the interface's configuration, but none is given.
  const std::vector<std::string> common = {"Склад", "Цены", "Касса"};
  std::vector<ModuleSummary> modules;
  for (const ModuleSource& source : sources)
    modules.push_back(summaryOf(source.first, source.second, common));
  const CrossReference xref = crossReference(modules);
  std::string dump;
  for (const ResolvedCall& call : xref.calls)
    dump += dumpCall(modules, call) + "\n";
  EXPECT_EQ(dump,
            "Склад:2 Внутренняя resolved Склад.Внутренняя\n"
            "Цены:2 Склад.Остаток resolved Склад.Остаток\n"
            "Заказ:2 Склад.Записать probably-variable\n"
            "Заказ:3 Цены.Цена resolved Цены.Цена\n"
            "Заказ:4 Справочники.Товары.Найти resolved Товары.Найти\n"
            "Заказ:5 Справочники.Товары.НайтиПоКоду outside\n"
            "Заказ:6 Справочники.Товары.Скрытая not-exported Товары.Скрытая\n"
            "Основной:1 Склад.Остаток resolved Склад.Остаток\n"
            "Основной:2 Склад.Внутренняя not-exported Склад.Внутренняя\n"
            "Основной:3 Склад.Нет no-procedure\n"
            "Основной:4 Касса.Открыть no-module\n");

  const XrefSummary& summary = xref.summary;
  EXPECT_EQ(summary.modules, 6);
  EXPECT_EQ(summary.definitions, 8);
  EXPECT_EQ(summary.byType[1].calls, 1);
  EXPECT_EQ(summary.byType[3].calls, 7);
  EXPECT_EQ(summary.byType[4].calls, 3);
  EXPECT_EQ(summary.resolved, 5);
  EXPECT_EQ(summary.unresolved, 4);
  EXPECT_EQ(summary.probablyVariables, 1);
  // Забытая; Провести is an object module's export, called through objects.
  ASSERT_EQ(xref.unusedExports.size(), 1u);
  EXPECT_EQ(modules[0].definitions[xref.unusedExports[0].definition].name, u"Забытая");
}

TEST(CrossReference, CallersOfADefinitionNameTheirDefinitionAndLine) {
  const std::vector<ModuleSummary> modules = configurationOf(kConfiguration);
  const CrossReference xref = crossReference(modules);
  std::string callers;
  for (int32_t index : xref.callers[0][0]) {
    const ResolvedCall& call = xref.calls[index];
    const CallSummary& summary = modules[call.module].calls[call.call];
    const std::string definition =
        summary.definition < 0
            ? "-"
            : platform::utf16ToUtf8(modules[call.module].definitions[summary.definition].name);
    callers += platform::utf16ToUtf8(modules[call.module].identity.object) + "/" + definition +
               ":" + std::to_string(summary.line) + " ";
  }
  EXPECT_EQ(callers, "Цены/Цена:2 Основной/-:1 ");
}

std::string dumpCalls(const std::vector<ModuleSummary>& modules, const CrossReference& xref) {
  std::string dump;
  for (const ResolvedCall& call : xref.calls)
    dump += dumpCall(modules, call) + "\n";
  return dump;
}

std::string dumpDefinitions(const std::vector<ModuleSummary>& modules,
                            const std::vector<DefinitionRef>& definitions) {
  std::string dump;
  for (const DefinitionRef& ref : definitions)
    dump += platform::utf16ToUtf8(modules[ref.module].identity.object) + "." +
            platform::utf16ToUtf8(modules[ref.module].definitions[ref.definition].name) + " ";
  return dump;
}

// Everything the cross-reference gathers across modules: the calls, each definition's callers,
// the exports listed and the counts.
std::string dumpAll(const std::vector<ModuleSummary>& modules, const CrossReference& xref) {
  std::string dump = dumpCalls(modules, xref);
  for (size_t m = 0; m < xref.callers.size(); ++m) {
    for (size_t d = 0; d < xref.callers[m].size(); ++d) {
      dump += std::to_string(m) + "." + std::to_string(d) + " <-";
      for (int32_t index : xref.callers[m][d])
        dump += " " + std::to_string(index);
      dump += "\n";
    }
  }
  dump += dumpDefinitions(modules, xref.unusedExports) + "\n" +
          dumpDefinitions(modules, xref.ownModuleExports) + "\n";
  const XrefSummary& summary = xref.summary;
  for (const TypeCounts& counts : summary.byType)
    dump += std::to_string(counts.calls) + "/" + std::to_string(counts.resolved) + "/" +
            std::to_string(counts.unresolved) + " ";
  for (int32_t count :
       {summary.modules, summary.definitions, summary.resolved, summary.unresolved,
        summary.probablyVariables, summary.probablyAttributes, summary.attributes, summary.errors,
        summary.warnings, summary.unusedExports, summary.ownModuleExports})
    dump += std::to_string(count) + " ";
  return dump;
}

TEST(CrossReference, ResolvesTheSameOnAnyNumberOfThreads) {
  // Common modules calling the next, one far back, a missing one and their own; each module's
  // last export is called only by itself, and the last module's first by nobody.
  std::vector<ModuleSource> sources = kConfiguration;
  const int kModules = 300;
  for (int i = 0; i < kModules; ++i) {
    const std::string next = "М" + std::to_string((i + 1) % kModules);
    const std::string back = "М" + std::to_string(i / 3);
    sources.push_back({"cfg/CommonModules/М" + std::to_string(i) + "/Ext/Module.src",
                       "Функция Ф(Х) Экспорт\r\n  Возврат " + next + ".Ф(1) + " + back +
                           ".Ф(2) + Нет" + std::to_string(i) + ".Х() + Г() + Свой();\r\n" +
                           "КонецФункции\r\nФункция Г()\r\nКонецФункции\r\n"
                           "Функция Свой() Экспорт\r\nКонецФункции\r\n"});
  }
  const std::vector<ModuleSummary> modules = configurationOf(sources);
  const std::string oneThread = dumpAll(modules, crossReference(modules, 1));
  for (unsigned jobs : {2u, 7u, 64u})
    EXPECT_EQ(dumpAll(modules, crossReference(modules, jobs)), oneThread) << jobs << " threads";
}

// The modules the Russian and the English library reach by name, and the callers of both.
const std::vector<ModuleSource> kReachedByName = {
    {"CommonModules/ОбщегоНазначения/Ext/Module.brn",
     "Функция ОбщийМодуль(Имя) Экспорт\n  Возврат Вычислить(Имя);\nКонецФункции\n"},
    {"CommonModules/Common/Ext/Module.brn",
     "Function CommonModule(Name) Export\n  Return Eval(Name);\nEndFunction\n"},
    {"CommonModules/Склад/Ext/Module.brn",
     "Процедура Списать() Экспорт\nКонецПроцедуры\nПроцедура Скрытая()\nКонецПроцедуры\n"},
    {"CommonModules/Stock/Ext/Module.brn",
     "Procedure WriteOff() Export\nEndProcedure\nProcedure Balance() Export\nEndProcedure\n"
     "Procedure Report()\n  Balance();\nEndProcedure\nProcedure Unused() Export\nEndProcedure\n"},
    {"Documents/Заказ/Ext/ObjectModule.brn",
     "Процедура Провести()\n  Модуль = ОбщегоНазначения.ОбщийМодуль(\"Склад\");\n"
     "  Модуль.Списать();\n  Модуль.Скрытая();\n"
     "  ОбщегоНазначения.ОбщийМодуль(\"Касса\").Открыть();\nКонецПроцедуры\n"},
    {"Documents/Order/Ext/ObjectModule.brn",
     "Procedure Post()\n  Module = Common.CommonModule(\"Stock\");\n  Module.WriteOff();\n"
     "  Common.CommonModule(\"Stock\").Missing();\nEndProcedure\n"},
};

// A call through a module named by a string resolves as a call of that module would, and a
// module reached so that is missing is an optional part left out: a warning, not an error.
TEST(CrossReference, CallsByModuleNameResolveAsCallsOfThatModule) {
  const std::vector<ModuleSummary> modules = configurationOf(kReachedByName);
  const CrossReference xref = crossReference(modules);
  EXPECT_EQ(dumpCalls(modules, xref),
            "Stock:6 Balance resolved Stock.Balance\n"
            "Заказ:2 ОбщегоНазначения.ОбщийМодуль resolved ОбщегоНазначения.ОбщийМодуль\n"
            "Заказ:5 ОбщегоНазначения.ОбщийМодуль resolved ОбщегоНазначения.ОбщийМодуль\n"
            "Заказ:3 Склад.Списать resolved Склад.Списать\n"
            "Заказ:4 Склад.Скрытая not-exported Склад.Скрытая\n"
            "Заказ:5 Касса.Открыть no-module\n"
            "Order:2 Common.CommonModule resolved Common.CommonModule\n"
            "Order:4 Common.CommonModule resolved Common.CommonModule\n"
            "Order:3 Stock.WriteOff resolved Stock.WriteOff\n"
            "Order:4 Stock.Missing no-procedure\n");
  const XrefSummary& summary = xref.summary;
  EXPECT_EQ(summary.byType[kCallByModuleNameType].calls, 5);
  EXPECT_EQ(summary.byType[kCallByModuleNameType].resolved, 2);
  EXPECT_EQ(summary.byType[kCallByModuleNameType].unresolved, 3);
  EXPECT_EQ(summary.byType[3].resolved, 4);
  EXPECT_EQ(summary.errors, 2);
  EXPECT_EQ(summary.warnings, 1);
  // Balance is exported, but only Stock itself calls it.
  EXPECT_EQ(dumpDefinitions(modules, xref.unusedExports), "Stock.Unused ");
  EXPECT_EQ(dumpDefinitions(modules, xref.ownModuleExports), "Stock.Balance ");
}

// In form and object modules a name like a common module's may be the form's attribute or the
// object's tabular section; where the description names it, it is one.
TEST(CrossReference, NamesLikeCommonModulesInFormsAndObjectsMayBeAttributes) {
  std::vector<ModuleSummary> modules = configurationOf({
      {"CommonModules/Пользователи/Ext/Module.brn",
       "Функция Текущий() Экспорт\nКонецФункции\nФункция Внутренний()\nКонецФункции\n"},
      {"CommonModules/Users/Ext/Module.brn", "Function Current() Export\nEndFunction\n"},
      {"Catalogs/Группы/Ext/ObjectModule.brn",
       "Процедура ПередЗаписью(Отказ)\n  Отказ = Пользователи.Количество() = 0;\n"
       "  Пользователи.Текущий();\n  Пользователи.Внутренний();\nКонецПроцедуры\n"},
      {"Catalogs/Группы/Forms/ФормаЭлемента/Ext/Form/Module.brn",
       "&НаКлиенте\nПроцедура Обновить()\n  Пользователи.Очистить();\n"
       "  Пользователи.Текущий();\nКонецПроцедуры\n"},
      {"CommonForms/Settings/Ext/Form/Module.brn",
       "&AtClient\nProcedure Refresh()\n  Users.Clear();\nEndProcedure\n"},
      {"CommonModules/Отчеты/Ext/Module.brn",
       "Процедура Сформировать() Экспорт\n"
       "  Пользователи.Количество();\nКонецПроцедуры\n"},
  });
  modules[3].describedNames = {u"ПОЛЬЗОВАТЕЛИ"};
  const CrossReference xref = crossReference(modules);
  EXPECT_EQ(dumpCalls(modules, xref),
            "Группы:2 Пользователи.Количество probably-attribute\n"
            "Группы:3 Пользователи.Текущий resolved Пользователи.Текущий\n"
            "Группы:4 Пользователи.Внутренний probably-attribute\n"
            "Группы:3 Пользователи.Очистить attribute\n"
            "Группы:4 Пользователи.Текущий attribute\n"
            "Settings:3 Users.Clear probably-attribute\n"
            "Отчеты:2 Пользователи.Количество no-procedure\n");
  EXPECT_EQ(severityOf(CallOutcome::ProbablyAttribute, 3), Severity::Warning);
  EXPECT_EQ(severityOf(CallOutcome::Attribute, 3), Severity::None);
  EXPECT_EQ(xref.summary.probablyAttributes, 3);
  EXPECT_EQ(xref.summary.attributes, 2);
  EXPECT_EQ(xref.summary.errors, 1);
}

// A common module that could not be read or parsed may well define what its callers call: their
// calls are warnings of their own, from any module and by module name too, and its exports,
// whose callers are unknown, are never reported unused.
TEST(CrossReference, CallsIntoAModuleThatCouldNotBeAnalysedAreNotChecked) {
  std::vector<ModuleSummary> modules = configurationOf({
      {"CommonModules/Склад/Ext/Module.brn", "Процедура Списать() Экспорт\nКонецПроцедуры\n"},
      {"CommonModules/Цены/Ext/Module.brn",
       "Процедура Обновить() Экспорт\n  Склад.Списать();\n  Склад.Нет();\n"
       "  Модуль = ОбщегоНазначения.ОбщийМодуль(\"Склад\");\n  Модуль.Списать();\n"
       "КонецПроцедуры\n"},
      {"Catalogs/Товары/Forms/Форма/Ext/Form/Module.brn",
       "&НаКлиенте\nПроцедура Открыть()\n  Склад.Списать();\nКонецПроцедуры\n"},
      {"CommonModules/ОбщегоНазначения/Ext/Module.brn",
       "Функция ОбщийМодуль(Имя) Экспорт\nКонецФункции\n"},
  });
  // As saved lines of a module that failed may still list its definitions.
  modules[0].parsed = false;
  const CrossReference xref = crossReference(modules);
  EXPECT_EQ(dumpCalls(modules, xref),
            "Цены:2 Склад.Списать not-analysed\n"
            "Цены:3 Склад.Нет not-analysed\n"
            "Цены:4 ОбщегоНазначения.ОбщийМодуль resolved ОбщегоНазначения.ОбщийМодуль\n"
            "Цены:5 Склад.Списать not-analysed\n"
            "Товары:3 Склад.Списать not-analysed\n");
  EXPECT_EQ(xref.calls[0].target.module, 0);
  for (const int32_t type : {3, kCallByModuleNameType})
    EXPECT_EQ(severityOf(CallOutcome::NotAnalysed, type), Severity::Warning);
  EXPECT_EQ(xref.summary.warnings, 4);
  EXPECT_EQ(xref.summary.errors, 0);
  EXPECT_EQ(xref.summary.unresolved, 0);
  // Обновить is unused, Списать of the module that failed is not said to be.
  ASSERT_EQ(xref.unusedExports.size(), 1u);
  EXPECT_EQ(xref.unusedExports[0].module, 1);
}

}  // namespace
}  // namespace brenn::configuration
