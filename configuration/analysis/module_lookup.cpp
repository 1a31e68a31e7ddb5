// Module lookup: the identities compared first, the short names only when no identity matches.
#include "configuration/analysis/module_lookup.h"

namespace brenn::configuration {

ModuleLookup lookUpModule(const std::vector<ModuleSummary>& modules, TextView name) {
  ModuleLookup lookup;
  for (size_t m = 0; m < modules.size(); ++m) {
    const ModuleIdentity& identity = modules[m].identity;
    if (sameName(identity.name(), name))
      return {{static_cast<int32_t>(m)}};
    if (identity.isNamedBy(name))
      lookup.modules.push_back(static_cast<int32_t>(m));
  }
  return lookup;
}

Text candidateNames(const std::vector<ModuleSummary>& modules, const ModuleLookup& lookup) {
  Text names;
  for (int32_t m : lookup.modules)
    names += (names.empty() ? u"" : u", ") + modules[m].identity.name();
  return names;
}

}  // namespace brenn::configuration
