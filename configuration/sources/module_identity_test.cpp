// Module identity: the layouts recognised from paths, and the names that look modules up.
#include "configuration/sources/module_identity.h"

#include <gtest/gtest.h>

namespace brenn::configuration {
namespace {

// Checks, on literal paths for which no file is created, how identifyModule derives a module's
// name and role from the path text. One table pins the exact results, and the later tests cover
// what rests on them: lookupKey for pairing modules, isModuleFileName for telling module files
// from their neighbours, and isNamedBy for matching a name to an identity. The tests share no
// state, so their order does not matter.
struct IdentityCase {
  const char16_t* path;
  const char16_t* name;
  ModuleRole role;
};

TEST(ModuleIdentity, RecognisesTheLayoutsFromPaths) {
  // Expected names use the English plural of the kind and keep the object's name as the path
  // spells it; folders before the kind are dropped. So `cfg\catalogs\Товары\ext\ManagerModule.txt`
  // gives Catalogs.Товары.ManagerModule, with backslashes splitting as slashes do. The module word
  // stays where an object can have several modules, and goes where it has one, as in
  // CommonModules.Склад.
  const IdentityCase cases[] = {
      // The exported-to-files layout, whatever the extension and the letter case.
      {u"cfg/CommonModules/Склад/Ext/Module.src", u"CommonModules.Склад", ModuleRole::Common},
      {u"cfg\\catalogs\\Товары\\ext\\ManagerModule.txt", u"Catalogs.Товары.ManagerModule",
       ModuleRole::Object},
      {u"Documents/Заказ/Ext/ObjectModule.brn", u"Documents.Заказ.ObjectModule",
       ModuleRole::Object},
      {u"InformationRegisters/Цены/Ext/RecordSetModule.brn",
       u"InformationRegisters.Цены.RecordSetModule", ModuleRole::Object},
      {u"Constants/Валюта/Ext/ValueManagerModule.brn", u"Constants.Валюта.ValueManagerModule",
       ModuleRole::Object},
      {u"Documents/Заказ/Forms/ФормаДокумента/Ext/Form/Module.src",
       u"Documents.Заказ.Forms.ФормаДокумента", ModuleRole::Object},
      {u"CommonForms/Настройки/Ext/Form/Module.src", u"CommonForms.Настройки", ModuleRole::Object},
      {u"Catalogs/Товары/Commands/Печать/Ext/CommandModule.brn", u"Catalogs.Товары.Commands.Печать",
       ModuleRole::Object},
      {u"CommonCommands/Обновить/Ext/CommandModule.brn", u"CommonCommands.Обновить",
       ModuleRole::Object},
      {u"WebServices/Обмен/Ext/Module.brn", u"WebServices.Обмен", ModuleRole::Object},
      {u"HTTPServices/Api/Ext/Module.brn", u"HTTPServices.Api", ModuleRole::Object},
      {u"SettingsStorages/Варианты/Ext/ManagerModule.brn",
       u"SettingsStorages.Варианты.ManagerModule", ModuleRole::Object},
      {u"SettingsStorages/Варианты/Forms/Выбор/Ext/Form/Module.brn",
       u"SettingsStorages.Варианты.Forms.Выбор", ModuleRole::Object},
      {u"cfg/Ext/SessionModule.brn", u"Configuration.SessionModule", ModuleRole::Object},
      {u"Ext/ManagedApplicationModule.brn", u"Configuration.ManagedApplicationModule",
       ModuleRole::Object},
      {u"cfg/Ext/OrdinaryApplicationModule.txt", u"Configuration.OrdinaryApplicationModule",
       ModuleRole::Object},
      {u"cfg/Ext/ExternalConnectionModule.brn", u"Configuration.ExternalConnectionModule",
       ModuleRole::Object},
      // The reader's dotted names, in either language.
      {u"out/Интерфейс.Основной.Модуль.txt", u"Interfaces.Основной", ModuleRole::Interface},
      {u"ОбщийМодуль.Склад.Модуль.txt", u"CommonModules.Склад", ModuleRole::Common},
      {u"CommonModule.Prices.Module.txt", u"CommonModules.Prices", ModuleRole::Common},
      {u"Справочник.Товары.МодульМенеджера.txt", u"Catalogs.Товары.ManagerModule",
       ModuleRole::Object},
      // A module file of a layout not known keeps its path; anything else is its stem, of no kind.
      {u"cfg/ExternalDataSources/Склад/Tables/Т/Ext/ObjectModule.brn",
       u"cfg/ExternalDataSources/Склад/Tables/Т/Ext/ObjectModule.brn", ModuleRole::Unknown},
      {u"cfg/Catalogs/Товары/Ext/OtherModule.brn", u"cfg/Catalogs/Товары/Ext/OtherModule.brn",
       ModuleRole::Unknown},
      {u"examples/modules/orders_ru.txt", u"orders_ru", ModuleRole::Unknown},
      {u"Склад.Остатки.txt", u"Склад.Остатки", ModuleRole::Unknown},
      {u"Unknown.Name.Module.txt", u"Unknown.Name.Module", ModuleRole::Unknown},
      {u"Catalogs/Товары/Module.src", u"Module", ModuleRole::Unknown},
  };
  for (const IdentityCase& c : cases) {
    const ModuleIdentity identity = identifyModule(c.path);
    // Every row fails at these same two lines, so the path is printed to tell which one did.
    // EXPECT, unlike ASSERT, lets the remaining rows run after a mismatch.
    EXPECT_EQ(identity.name(), c.name) << platform::utf16ToUtf8(c.path);
    EXPECT_EQ(identity.role(), c.role) << platform::utf16ToUtf8(c.path);
  }
}

TEST(ModuleIdentity, ModulesOfOneObjectPairAcrossLayoutsAndCase) {
  // Folder prefix, layout, language and the case of the object's name all differ here, yet the
  // keys must agree for the two files to count as one module.
  EXPECT_EQ(lookupKey(identifyModule(u"a/CommonModules/склад/Ext/Module.src")),
            lookupKey(identifyModule(u"b/ОбщийМодуль.Склад.Модуль.txt")));
  // The module word has to take part in the key, or two modules of one object would be taken for
  // each other.
  EXPECT_NE(lookupKey(identifyModule(u"Catalogs/Товары/Ext/ObjectModule.src")),
            lookupKey(identifyModule(u"Catalogs/Товары/Ext/ManagerModule.src")));
}

TEST(ModuleIdentity, ModuleFileNamesEndInModuleInsideAnExtFolder) {
  // Ext need not be the direct parent, and the extension may be absent.
  for (const char16_t* path : {u"a/Ext/Form/Module.brn", u"X/Ext/ObjectModule", u"Ext/module.txt"})
    EXPECT_TRUE(isModuleFileName(path)) << platform::utf16ToUtf8(path);
  // Both conditions are needed: Form.xml lies under Ext but is no module, while `a/Module.brn` has
  // no Ext folder. In `a/ExtModule.brn` the letters Ext only begin the file name, so the folder
  // must match as a whole part of the path.
  for (const char16_t* path : {u"a/Ext/Form.xml", u"a/Ext/Help/ru.html", u"a/Module.brn",
                               u"ObjectModule.brn", u"a/Ext/Predefined.xml", u"a/ExtModule.brn"})
    EXPECT_FALSE(isModuleFileName(path)) << platform::utf16ToUtf8(path);
}

TEST(ModuleIdentity, IsNamedByItsIdentityOrAShortForm) {
  const ModuleIdentity stock = identifyModule(u"CommonModules/Склад/Ext/Module.brn");
  const ModuleIdentity goods = identifyModule(u"Catalogs/Товары/Ext/ObjectModule.brn");
  const ModuleIdentity session = identifyModule(u"Ext/SessionModule.brn");
  EXPECT_TRUE(stock.isNamedBy(u"commonmodules.склад"));
  EXPECT_TRUE(stock.isNamedBy(u"Склад"));
  EXPECT_TRUE(goods.isNamedBy(u"Catalogs.Товары.ObjectModule"));
  // A short form may drop the kind, and then the module word as well, but the object's name has to
  // remain.
  EXPECT_TRUE(goods.isNamedBy(u"Товары.ObjectModule"));
  EXPECT_TRUE(goods.isNamedBy(u"Товары"));
  // The configuration's own modules have no object name, so here the module word alone is enough;
  // for goods the same form is refused below, since it would fit every object with such a module.
  EXPECT_TRUE(session.isNamedBy(u"SessionModule"));
  EXPECT_FALSE(goods.isNamedBy(u"ObjectModule"));
  EXPECT_FALSE(goods.isNamedBy(u"Catalogs"));
  EXPECT_FALSE(stock.isNamedBy(u"CommonModules.Склад.Module"));
}

}  // namespace
}  // namespace brenn::configuration
