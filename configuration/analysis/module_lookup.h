// The modules a name given on the command line stands for (--focus): a module's identity, or a
// short name of it when no other module has that short name.
#pragma once

#include <cstdint>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "platform/text.h"

namespace brenn::configuration {

struct ModuleLookup {
  /// Indexes of the modules the name stands for: the one whose identity it is, or else every
  /// module that has it as a short name.
  std::vector<int32_t> modules;

  /// The name is a short one of more than one module, so it names none of them.
  bool ambiguous() const { return modules.size() > 1; }
  bool found() const { return modules.size() == 1; }
};

/// Looks `name` up among `modules`, without regard to letter case (see ModuleIdentity::isNamedBy).
ModuleLookup lookUpModule(const std::vector<ModuleSummary>& modules, TextView name);

/// The identities of the modules found, joined by ", " for a message that lists the candidates.
Text candidateNames(const std::vector<ModuleSummary>& modules, const ModuleLookup& lookup);

}  // namespace brenn::configuration
