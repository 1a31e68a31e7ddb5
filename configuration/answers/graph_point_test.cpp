// Graph points: a module by its identity or short name, a procedure of one, and the names offered
// for what names neither.
#include "configuration/answers/graph_point.h"

#include <gtest/gtest.h>

#include "configuration/analysis/test_configuration.h"

namespace brenn::configuration {
namespace {

// Склад is the short name of a common module and of a catalog's manager module.
const std::vector<ModuleSource> kModules = {
    {"ОбщийМодуль.Склад.Модуль.txt",
     "Процедура Списать() Экспорт\nКонецПроцедуры\nПроцедура Закрыть() Экспорт\nКонецПроцедуры\n"},
    {"ОбщийМодуль.Цены.Модуль.txt", "Процедура Цена() Экспорт\nКонецПроцедуры\n"},
    {"Интерфейс.Заказ.Модуль.txt", "Цены.Цена();\r\n"},
    {"Справочник.Склад.МодульМенеджера.txt", "Процедура Остаток() Экспорт\nКонецПроцедуры\n"},
};

TEST(GraphPoint, NamesAreLookedUpOrTheNearestOffered) {
  const std::vector<ModuleSummary> modules = configurationOf(kModules);
  struct Lookup {
    const char16_t* name;
    const char* found;  // the module found and the procedure, or the message
  };
  const Lookup lookups[] = {
      {u"CommonModules.Склад", "0"},
      {u"interfaces.заказ", "2"},
      {u"commonmodules.склад.ЗАКРЫТЬ", "0 ЗАКРЫТЬ"},
      // Of the two modules named Склад, only the catalog's manager has Остаток.
      {u"Склад.Остаток", "3 Остаток"},
      {u"Склад",
       "Склад names more than one module: CommonModules.Склад, Catalogs.Склад.ManagerModule"},
      {u"Склд",
       "no module is named Склд; the nearest names: CommonModules.Склад, "
       "Catalogs.Склад.ManagerModule, CommonModules.Цены"},
      {u"CommonModules.Склад.Закрыт",
       "CommonModules.Склад has no procedure Закрыт; the nearest names: "
       "CommonModules.Склад.Закрыть, CommonModules.Склад.Списать"},
      {u"НетМодуля.Списать",
       "no module is named НетМодуля; the nearest names: "
       "CommonModules.Склад, CommonModules.Цены, Catalogs.Склад.ManagerModule"},
      {u"", "the name is empty; give a module, or a module and a procedure"},
  };
  for (const Lookup& lookup : lookups) {
    GraphPoint point;
    platform::ErrorText error;
    std::string found;
    if (findGraphPoint(modules, lookup.name, point, error)) {
      for (int32_t module : point.modules)
        found += (found.empty() ? "" : " ") + std::to_string(module);
      if (!point.procedure.empty())
        found += " " + platform::utf16ToUtf8(point.procedure);
    } else {
      found = platform::utf16ToUtf8(error.text());
    }
    EXPECT_EQ(found, lookup.found) << platform::utf16ToUtf8(lookup.name);
  }
}

}  // namespace
}  // namespace brenn::configuration
