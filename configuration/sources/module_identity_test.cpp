// Module identity: the layouts recognised from paths.
#include "configuration/sources/module_identity.h"

#include <gtest/gtest.h>

namespace brenn::configuration {
namespace {

struct IdentityCase {
  const char16_t* path;
  const char16_t* key;
  ModuleRole role;
};

TEST(ModuleIdentity, RecognisesTheLayoutsFromPaths) {
  const IdentityCase cases[] = {
      // The exported-to-files layout, whatever the extension and the letter case.
      {u"cfg/CommonModules/Склад/Ext/Module.src", u"CommonModules.Склад.Module",
       ModuleRole::Common},
      {u"cfg\\catalogs\\Товары\\ext\\ManagerModule.txt", u"Catalogs.Товары.ManagerModule",
       ModuleRole::Object},
      {u"Documents/Заказ/Ext/ObjectModule.src", u"Documents.Заказ.ObjectModule",
       ModuleRole::Object},
      {u"Documents/Заказ/Forms/ФормаДокумента/Ext/Form/Module.src",
       u"Documents.Заказ.Forms.ФормаДокумента", ModuleRole::Object},
      {u"CommonForms/Настройки/Ext/Form/Module.src", u"CommonForms.Настройки.Form",
       ModuleRole::Object},
      // The reader's dotted names, in either language.
      {u"out/Интерфейс.Основной.Модуль.txt", u"Interfaces.Основной.Module", ModuleRole::Interface},
      {u"ОбщийМодуль.Склад.Модуль.txt", u"CommonModules.Склад.Module", ModuleRole::Common},
      {u"CommonModule.Prices.Module.txt", u"CommonModules.Prices.Module", ModuleRole::Common},
      {u"Справочник.Товары.МодульМенеджера.txt", u"Catalogs.Товары.ManagerModule",
       ModuleRole::Object},
      // Anything else is its stem, of no kind.
      {u"examples/modules/orders_ru.txt", u"orders_ru", ModuleRole::Unknown},
      {u"Склад.Остатки.txt", u"Склад.Остатки", ModuleRole::Unknown},
      {u"Unknown.Name.Module.txt", u"Unknown.Name.Module", ModuleRole::Unknown},
      {u"Catalogs/Товары/Module.src", u"Module", ModuleRole::Unknown},
  };
  for (const IdentityCase& c : cases) {
    const ModuleIdentity identity = identifyModule(c.path);
    EXPECT_EQ(identity.key(), c.key) << platform::utf16ToUtf8(c.path);
    EXPECT_EQ(identity.role(), c.role) << platform::utf16ToUtf8(c.path);
  }
}

TEST(ModuleIdentity, ModulesOfOneObjectPairAcrossLayoutsAndCase) {
  EXPECT_EQ(lookupKey(identifyModule(u"a/CommonModules/склад/Ext/Module.src")),
            lookupKey(identifyModule(u"b/ОбщийМодуль.Склад.Модуль.txt")));
  EXPECT_NE(lookupKey(identifyModule(u"Catalogs/Товары/Ext/ObjectModule.src")),
            lookupKey(identifyModule(u"Catalogs/Товары/Ext/ManagerModule.src")));
  EXPECT_EQ(identifyModule(u"CommonModules/Склад/Ext/Module.src").name(), u"CommonModules.Склад");
}

}  // namespace
}  // namespace brenn::configuration
