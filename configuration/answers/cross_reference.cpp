// Cross-reference: name indexes over the modules, then one pass over the calls.
#include "configuration/answers/cross_reference.h"

#include <iterator>
#include <unordered_map>

#include "configuration/sources/data_descriptions.h"
#include "platform/letters.h"

namespace brenn::configuration {
namespace {

/// Keys are views into the modules' summaries, which outlive the index.
using NameIndex = std::unordered_map<TextView, int32_t, CaselessHash, CaselessEqual>;

// The definitions of all modules by module and name in one open-addressing array, so that a
// lookup touches one slot (and the name it compares) however many modules there are; the
// modules' summaries outlive it.
class DefinitionTable {
 public:
  explicit DefinitionTable(const std::vector<ModuleSummary>& modules) : modules_(modules) {
    size_t count = 0;
    for (const ModuleSummary& module : modules)
      count += module.definitions.size();
    size_t size = 16;
    while (size < 2 * count)
      size *= 2;
    slots_.resize(size);
    for (size_t m = 0; m < modules.size(); ++m) {
      for (size_t d = 0; d < modules[m].definitions.size(); ++d)
        add(static_cast<int32_t>(m), static_cast<int32_t>(d));
    }
  }

  /// The first definition of that name in the module, or -1.
  int32_t find(int32_t module, TextView name) const {
    return slots_[slotOf(module, name, hashOf(module, name))].definition;
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    int32_t module = -1;
    /// -1 for an empty slot.
    int32_t definition = -1;
  };

  static uint32_t hashOf(int32_t module, TextView name) {
    return caselessHash(name, static_cast<uint32_t>(module) * 0x9E3779B9u);
  }
  // The slot holding that name of the module, or the empty one where it would go.
  size_t slotOf(int32_t module, TextView name, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.definition < 0 ||
          (slot.hash == hash && slot.module == module &&
           sameName(modules_[module].definitions[slot.definition].name, name)))
        return i;
    }
  }
  void add(int32_t module, int32_t definition) {
    const TextView name = modules_[module].definitions[definition].name;
    const uint32_t hash = hashOf(module, name);
    Slot& slot = slots_[slotOf(module, name, hash)];
    if (slot.definition < 0)
      slot = {hash, module, definition};
  }

  const std::vector<ModuleSummary>& modules_;
  std::vector<Slot> slots_;
};

constexpr int32_t kOwnCall = 1;
constexpr int32_t kCommonModuleCall = 3;
constexpr int32_t kManagerCall = 4;

// The lookups the resolution needs, built once over all modules; a name given twice keeps its
// first entry.
class Index {
 public:
  explicit Index(const std::vector<ModuleSummary>& modules) : definitions_(modules) {
    for (size_t m = 0; m < modules.size(); ++m) {
      const ModuleSummary& module = modules[m];
      const ModuleIdentity& identity = module.identity;
      const int32_t index = static_cast<int32_t>(m);
      if (identity.role() == ModuleRole::Common && identity.module.empty())
        commonModules_.emplace(identity.object, index);
      if (identity.kind && identity.module == u"ManagerModule")
        managers_[identity.kind].emplace(identity.object, index);
    }
  }

  int32_t commonModule(TextView name) const { return find(commonModules_, name); }
  /// The manager module of the object `name` of `kind`, or -1.
  int32_t manager(const ModuleKind* kind, TextView name) const {
    const auto found = managers_.find(kind);
    return found == managers_.end() ? -1 : find(found->second, name);
  }
  int32_t definition(int32_t module, TextView name) const {
    return definitions_.find(module, name);
  }

 private:
  static int32_t find(const NameIndex& index, TextView name) {
    const auto found = index.find(name);
    return found == index.end() ? -1 : found->second;
  }

  NameIndex commonModules_;
  std::unordered_map<const ModuleKind*, NameIndex> managers_;
  DefinitionTable definitions_;
};

bool namedIn(const std::vector<Text>& names, TextView name) {
  for (const Text& candidate : names) {
    if (sameName(candidate, name))
      return true;
  }
  return false;
}

class Resolver {
 public:
  Resolver(const std::vector<ModuleSummary>& modules, const Index& index)
      : modules_(modules), index_(index) {}

  ResolvedCall resolve(int32_t module, int32_t call) const {
    const CallSummary& summary = modules_[module].calls[call];
    ResolvedCall resolved{module, call, CallOutcome::Outside, {}};
    if (summary.type == kOwnCall)
      reach(module, summary.name, false, resolved);
    else if (summary.type == kCommonModuleCall)
      resolveCommon(modules_[module], summary, resolved);
    else if (summary.type == kCallByModuleNameType)
      resolveInModule(summary.name, resolved);
    else if (summary.type == kManagerCall)
      resolveManager(summary.name, resolved);
    return resolved;
  }

 private:
  // Module.Procedure: a variable of the module's name hides the module, and so does a described
  // attribute or tabular section; in a form or object module one that is not described may.
  void resolveCommon(const ModuleSummary& caller, const CallSummary& call,
                     ResolvedCall& resolved) const {
    const TextView moduleName = TextView(call.name).substr(0, call.name.find(u'.'));
    if (call.definition >= 0 && call.definition < static_cast<int32_t>(caller.definitions.size())) {
      const DefinitionSummary& enclosing = caller.definitions[call.definition];
      if (namedIn(enclosing.parameters, moduleName) || namedIn(enclosing.locals, moduleName)) {
        resolved.outcome = CallOutcome::ProbablyVariable;
        return;
      }
    }
    if (namedIn(caller.describedNames, moduleName)) {
      resolved.outcome = CallOutcome::Attribute;
      return;
    }
    resolveInModule(call.name, resolved);
    // A module that could not be analysed is the truer reason than a possible attribute.
    if (resolved.outcome != CallOutcome::Resolved && resolved.outcome != CallOutcome::NotAnalysed &&
        dataKindOf(caller.identity) != DescriptionKind::None) {
      resolved.outcome = CallOutcome::ProbablyAttribute;
      resolved.target = {};
    }
  }

  // Module.Procedure in the common module of that name.
  void resolveInModule(TextView name, ResolvedCall& resolved) const {
    const size_t dot = name.find(u'.');
    const int32_t target = index_.commonModule(name.substr(0, dot));
    if (target < 0) {
      resolved.outcome = CallOutcome::NoModule;
      return;
    }
    if (!modules_[target].parsed) {
      resolved.outcome = CallOutcome::NotAnalysed;
      resolved.target = {target, -1};
      return;
    }
    reach(target, dot == TextView::npos ? TextView() : name.substr(dot + 1), true, resolved);
  }

  // Collection.Object.Method: the manager module's definition, if it has one; any other
  // method is the platform's own.
  void resolveManager(TextView name, ResolvedCall& resolved) const {
    const size_t first = name.find(u'.');
    const size_t second = first == TextView::npos ? first : name.find(u'.', first + 1);
    if (second == TextView::npos || name.find(u'.', second + 1) != TextView::npos)
      return;
    const ModuleKind* kind = findModuleKind(name.substr(0, first));
    if (!kind)
      return;
    const TextView parts[] = {name.substr(0, first), name.substr(first + 1, second - first - 1),
                              name.substr(second + 1)};
    const int32_t target = index_.manager(kind, parts[1]);
    if (target < 0 || index_.definition(target, parts[2]) < 0)
      return;
    reach(target, parts[2], true, resolved);
  }

  void reach(int32_t module, TextView procedure, bool needsExport, ResolvedCall& resolved) const {
    const int32_t definition = index_.definition(module, procedure);
    resolved.target = {module, definition};
    if (definition < 0)
      resolved.outcome = CallOutcome::NoProcedure;
    else if (needsExport && !modules_[module].definitions[definition].isExport)
      resolved.outcome = CallOutcome::NotExported;
    else
      resolved.outcome = CallOutcome::Resolved;
  }

  const std::vector<ModuleSummary>& modules_;
  const Index& index_;
};

// A manager module's exports are called by name only through a collection the language has
// (Справочники.Товары.Найти); the calls through any other (ХранилищаНастроек) are not filed, so
// their exports would all look unused.
bool exportsAreCalledByName(const ModuleIdentity& identity) {
  return identity.role() == ModuleRole::Common ||
         (identity.module == u"ManagerModule" && identity.kind->isCollection);
}

void count(const ResolvedCall& call, int32_t type, XrefSummary& summary) {
  TypeCounts none;
  TypeCounts& ofType =
      type >= 0 && type < static_cast<int32_t>(summary.byType.size()) ? summary.byType[type] : none;
  ++ofType.calls;
  switch (call.outcome) {
  case CallOutcome::Resolved:
    ++summary.resolved;
    ++ofType.resolved;
    break;
  case CallOutcome::NoModule:
  case CallOutcome::NoProcedure:
  case CallOutcome::NotExported:
    ++summary.unresolved;
    ++ofType.unresolved;
    break;
  case CallOutcome::ProbablyVariable:
    ++summary.probablyVariables;
    break;
  case CallOutcome::ProbablyAttribute:
    ++summary.probablyAttributes;
    break;
  case CallOutcome::Attribute:
    ++summary.attributes;
    break;
  case CallOutcome::Outside:
  case CallOutcome::NotAnalysed:
  case CallOutcome::Count:
    break;
  }
  const Severity severity = severityOf(call.outcome, type);
  summary.errors += severity == Severity::Error ? 1 : 0;
  summary.warnings += severity == Severity::Warning ? 1 : 0;
}

// Called, but only from the module itself.
bool onlyOwnModuleCalls(const CrossReference& xref, int32_t module, int32_t definition) {
  const std::vector<int32_t>& callers = xref.callers[module][definition];
  for (int32_t index : callers) {
    if (xref.calls[index].module != module)
      return false;
  }
  return !callers.empty();
}

}  // namespace

const char* outcomeCode(CallOutcome outcome) {
  // ORDER CallOutcome.
  static constexpr const char* kOutcomeCodes[] = {
      "resolved",           "no-module", "no-procedure", "not-exported", "probably-variable",
      "probably-attribute", "attribute", "outside",      "not-analysed"};
  static_assert(std::size(kOutcomeCodes) == static_cast<size_t>(CallOutcome::Count));
  return kOutcomeCodes[static_cast<size_t>(outcome)];
}

Severity severityOf(CallOutcome outcome, int32_t type) {
  switch (outcome) {
  case CallOutcome::NoModule:
    return type == kCallByModuleNameType ? Severity::Warning : Severity::Error;
  case CallOutcome::NoProcedure:
  case CallOutcome::NotExported:
    return Severity::Error;
  case CallOutcome::ProbablyVariable:
  case CallOutcome::ProbablyAttribute:
  case CallOutcome::NotAnalysed:
    return Severity::Warning;
  case CallOutcome::Resolved:
  case CallOutcome::Attribute:
  case CallOutcome::Outside:
  case CallOutcome::Count:
    break;
  }
  return Severity::None;
}

CrossReference crossReference(const std::vector<ModuleSummary>& modules) {
  const Index index(modules);
  const Resolver resolver(modules, index);
  CrossReference xref;
  xref.callers.resize(modules.size());
  for (size_t m = 0; m < modules.size(); ++m)
    xref.callers[m].resize(modules[m].definitions.size());
  size_t calls = 0;
  for (const ModuleSummary& module : modules)
    calls += module.calls.size();
  xref.calls.reserve(calls);
  XrefSummary& summary = xref.summary;
  summary.modules = static_cast<int32_t>(modules.size());
  for (size_t m = 0; m < modules.size(); ++m) {
    summary.definitions += static_cast<int32_t>(modules[m].definitions.size());
    for (size_t c = 0; c < modules[m].calls.size(); ++c) {
      const ResolvedCall call = resolver.resolve(static_cast<int32_t>(m), static_cast<int32_t>(c));
      count(call, modules[m].calls[c].type, summary);
      if (call.outcome == CallOutcome::Resolved)
        xref.callers[call.target.module][call.target.definition].push_back(
            static_cast<int32_t>(xref.calls.size()));
      xref.calls.push_back(call);
    }
  }
  for (size_t m = 0; m < modules.size(); ++m) {
    if (!modules[m].parsed || !exportsAreCalledByName(modules[m].identity))
      continue;
    for (size_t d = 0; d < modules[m].definitions.size(); ++d) {
      const DefinitionRef ref{static_cast<int32_t>(m), static_cast<int32_t>(d)};
      if (!modules[m].definitions[d].isExport)
        continue;
      if (xref.callers[m][d].empty())
        xref.unusedExports.push_back(ref);
      else if (onlyOwnModuleCalls(xref, ref.module, ref.definition))
        xref.ownModuleExports.push_back(ref);
    }
  }
  summary.unusedExports = static_cast<int32_t>(xref.unusedExports.size());
  summary.ownModuleExports = static_cast<int32_t>(xref.ownModuleExports.size());
  return xref;
}

}  // namespace brenn::configuration
