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
  EXPECT_EQ(summary.modules, 5);
  EXPECT_EQ(summary.definitions, 7);
  EXPECT_EQ(summary.callsByType[1], 1);
  EXPECT_EQ(summary.callsByType[3], 7);
  EXPECT_EQ(summary.callsByType[4], 3);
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

}  // namespace
}  // namespace brenn::configuration
