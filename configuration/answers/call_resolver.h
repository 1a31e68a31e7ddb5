// How one call resolves: the lookups over the modules (common modules and managers by name, each
// module's definitions by name) and the rules that take a call to what it reaches.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/answers/cross_reference.h"
#include "configuration/answers/name_slots.h"

namespace brenn::configuration {

/// Where a call looks its procedure up: the module, and the name it asks that module for.
struct CallLookup {
  /// -1 for a call that looks up nothing the modules define.
  int32_t module = -1;
  TextView procedure;
};

/// The lookups are built over the modules' summaries, which stay with their owner: every method
/// is handed the same modules, in the same order, with the same identities.
class CallResolver {
 public:
  CallResolver() = default;
  /// Each module's definitions by name are built on up to `jobs` threads.
  explicit CallResolver(const std::vector<ModuleSummary>& modules, unsigned jobs = 1);

  /// What call `call` of `module` reaches.
  ResolvedCall resolve(const std::vector<ModuleSummary>& modules, int32_t module,
                       int32_t call) const;
  /// What call `call` of `module` reaches now that the module it looks into has other
  /// definitions, `before` what it reached then: a call its own module hides (by a variable or an
  /// attribute of the module's name) stays hidden, and the calling module is not read again.
  ResolvedCall resolveAgain(const std::vector<ModuleSummary>& modules, int32_t module, int32_t call,
                            const ResolvedCall& before) const;
  /// Where `call`, one of the calls `module` has (or had), looks its procedure up.
  CallLookup lookupOf(const std::vector<ModuleSummary>& modules, int32_t module,
                      const CallSummary& call) const;
  /// The first definition of `name` in `module`, or -1.
  int32_t definition(const std::vector<ModuleSummary>& modules, int32_t module,
                     TextView name) const;
  /// Takes the definitions of modules[module] in place of those it had, its text changed and its
  /// identity the same.
  void replaceDefinitions(const std::vector<ModuleSummary>& modules, int32_t module);

 private:
  // The modules of one set (common modules, one kind's managers) by their objects' names.
  struct ModulesByName {
    std::vector<int32_t> modules;
    NameSlots names;
  };

  static int32_t find(const std::vector<ModuleSummary>& modules, const ModulesByName& byName,
                      TextView name);
  static bool hiddenByCaller(const ModuleSummary& caller, const CallSummary& call,
                             ResolvedCall& resolved);
  ResolvedCall resolveLookup(const std::vector<ModuleSummary>& modules, int32_t module,
                             int32_t call) const;
  void resolveCommon(const std::vector<ModuleSummary>& modules, const ModuleSummary& caller,
                     const CallLookup& lookup, ResolvedCall& resolved) const;
  void resolveInModule(const std::vector<ModuleSummary>& modules, const CallLookup& lookup,
                       ResolvedCall& resolved) const;
  void reach(const std::vector<ModuleSummary>& modules, const CallLookup& lookup, bool needsExport,
             ResolvedCall& resolved) const;

  ModulesByName commonModules_;
  std::unordered_map<const ModuleKind*, ModulesByName> managers_;
  /// One per module: its definitions by name.
  std::vector<NameSlots> definitions_;
};

}  // namespace brenn::configuration
