// Module lookup: full identities first, short names only when one module has them.
#include "configuration/analysis/module_lookup.h"

#include <gtest/gtest.h>

namespace brenn::configuration {
namespace {

TEST(ModuleLookup, FullIdentitiesOrUniqueShortNames) {
  std::vector<ModuleSummary> modules;
  for (const char16_t* path :
       {u"CommonModules/Склад/Ext/Module.brn", u"Catalogs/Склад/Ext/ObjectModule.brn",
        u"Catalogs/Склад/Ext/ManagerModule.brn", u"Ext/SessionModule.brn"}) {
    modules.emplace_back();
    modules.back().identity = identifyModule(path);
  }
  const struct {
    const char16_t* name;
    std::vector<int32_t> found;
    bool ambiguous;
  } cases[] = {
      {u"CommonModules.Склад", {0}, false},
      {u"catalogs.склад.objectmodule", {1}, false},
      {u"Склад.ManagerModule", {2}, false},
      {u"SessionModule", {3}, false},
      // Three modules of objects named Склад: the short name picks none.
      {u"Склад", {0, 1, 2}, true},
      {u"Нет", {}, false},
  };
  for (const auto& c : cases) {
    const ModuleLookup lookup = lookUpModule(modules, c.name);
    EXPECT_EQ(lookup.modules, c.found) << platform::utf16ToUtf8(c.name);
    EXPECT_EQ(lookup.ambiguous(), c.ambiguous) << platform::utf16ToUtf8(c.name);
  }
  EXPECT_EQ(candidateNames(modules, lookUpModule(modules, u"Склад")),
            u"CommonModules.Склад, Catalogs.Склад.ObjectModule, Catalogs.Склад.ManagerModule");
}

}  // namespace
}  // namespace brenn::configuration
