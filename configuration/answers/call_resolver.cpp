// Call resolution: the lookup a call's type and name make, then what the module looked in has.
#include "configuration/answers/call_resolver.h"

#include <algorithm>

#include "configuration/sources/data_descriptions.h"
#include "platform/parallel_for.h"

namespace brenn::configuration {
namespace {

// Turns one call of a module into the definition it reaches, or into the reason it reaches none.
// The constructor indexes common modules and manager modules by object name, and each module's
// definitions by their own names. resolve first asks whether the caller's names hide the module;
// resolveLookup then splits the call's name, picks the module through these indexes and lets reach
// judge what was found. The indexes work with positions in the caller's vectors, so
// replaceDefinitions has to follow a change of definitions before calls into that module are
// resolved again.
constexpr int32_t kOwnCall = 1;
constexpr int32_t kCommonModuleCall = 3;
constexpr int32_t kManagerCall = 4;

template <typename Names>
bool namedIn(const Names& names, TextView name) {
  for (const auto& candidate : names) {
    if (sameName(candidate, name))
      return true;
  }
  return false;
}

NameSlots definitionNames(const ModuleSummary& module) {
  return NameSlots(static_cast<int32_t>(module.definitions.size()),
                   [&module](int32_t d) { return TextView(module.definitions[d].name); });
}

}  // namespace

CallResolver::CallResolver(const std::vector<ModuleSummary>& modules, unsigned jobs)
    : definitions_(modules.size()) {
  std::vector<int32_t> common;
  std::unordered_map<const ModuleKind*, std::vector<int32_t>> managers;
  for (size_t m = 0; m < modules.size(); ++m) {
    const ModuleIdentity& identity = modules[m].identity;
    if (identity.role() == ModuleRole::Common && identity.module.empty())
      common.push_back(static_cast<int32_t>(m));
    // The map's key is the kind's address. A module without a kind is skipped, so null is never a
    // key.
    if (identity.kind && identity.module == u"ManagerModule")
      managers[identity.kind].push_back(static_cast<int32_t>(m));
  }
  // definitions_ already has its full size, so each index writes only its own element and needs no
  // lock. Zero jobs count as one.
  platform::forEachIndex(modules.size(), std::max(jobs, 1u),
                         [&](size_t m) { definitions_[m] = definitionNames(modules[m]); });
  const auto byName = [&modules](std::vector<int32_t> of) {
    ModulesByName made{std::move(of), {}};
    // Built once the list sits in made.modules, because the slots number places in that list, not
    // modules.
    made.names = NameSlots(static_cast<int32_t>(made.modules.size()), [&](int32_t i) {
      return TextView(modules[made.modules[i]].identity.object);
    });
    return made;
  };
  commonModules_ = byName(std::move(common));
  for (auto& [kind, of] : managers)
    managers_.emplace(kind, byName(std::move(of)));
}

ResolvedCall CallResolver::resolve(const std::vector<ModuleSummary>& modules, int32_t module,
                                   int32_t call) const {
  ResolvedCall hidden{module, call, CallOutcome::Outside, {}};
  const ModuleSummary& caller = modules[module];
  if (caller.calls[call].type == kCommonModuleCall &&
      hiddenByCaller(caller, caller.calls[call], hidden))
    return hidden;
  return resolveLookup(modules, module, call);
}

// ProbablyVariable and Attribute come only from hiddenByCaller, which reads nothing but the
// caller, so they still hold. ProbablyAttribute follows from a failed lookup and is worked out
// again: a procedure exported since can turn it into Resolved.
ResolvedCall CallResolver::resolveAgain(const std::vector<ModuleSummary>& modules, int32_t module,
                                        int32_t call, const ResolvedCall& before) const {
  if (before.outcome == CallOutcome::ProbablyVariable || before.outcome == CallOutcome::Attribute)
    return before;
  return resolveLookup(modules, module, call);
}

// Own calls in the module itself; Module.Procedure in the common module of that name;
// Collection.Object.Method in the manager module of that object.
CallLookup CallResolver::lookupOf(const std::vector<ModuleSummary>& modules, int32_t module,
                                  const CallSummary& call) const {
  const TextView name = call.name;
  if (call.type == kOwnCall)
    return {module, name};
  if (call.type == kCommonModuleCall || call.type == kCallByModuleNameType) {
    // Only the first dot splits; without one the whole name is the module and the procedure is
    // empty. The procedure is a view into the call's name and must not outlive it.
    const size_t dot = name.find(u'.');
    const int32_t target = find(modules, commonModules_, name.substr(0, dot));
    return {target, dot == TextView::npos ? TextView() : name.substr(dot + 1)};
  }
  if (call.type != kManagerCall)
    return {};
  const size_t first = name.find(u'.');
  const size_t second = first == TextView::npos ? first : name.find(u'.', first + 1);
  // Exactly two dots are accepted: "A.BC.D" has them at 1 and 4, giving the kind "A", the object
  // substr(2, 2) = "BC" and the method "D", while "A.BC" looks up nothing.
  if (second == TextView::npos || name.find(u'.', second + 1) != TextView::npos)
    return {};
  const ModuleKind* kind = findModuleKind(name.substr(0, first));
  // An unknown kind takes the end iterator too, so one test covers it and a kind without manager
  // modules.
  const auto managers = kind ? managers_.find(kind) : managers_.end();
  if (managers == managers_.end())
    return {};
  return {find(modules, managers->second, name.substr(first + 1, second - first - 1)),
          name.substr(second + 1)};
}

// The indexes by object name depend on identities alone and stay as they are. Until this runs, the
// slots still number the former definitions.
void CallResolver::replaceDefinitions(const std::vector<ModuleSummary>& modules, int32_t module) {
  definitions_[module] = definitionNames(modules[module]);
}

int32_t CallResolver::find(const std::vector<ModuleSummary>& modules, const ModulesByName& byName,
                           TextView name) {
  const int32_t found = byName.names.find(
      name, [&](int32_t i) { return TextView(modules[byName.modules[i]].identity.object); });
  // Takes the slot back to a module: with byName.modules {4, 9}, slot 1 is module 9.
  return found < 0 ? -1 : byName.modules[found];
}

int32_t CallResolver::definition(const std::vector<ModuleSummary>& modules, int32_t module,
                                 TextView name) const {
  const ModuleSummary& summary = modules[module];
  return definitions_[module].find(
      name, [&summary](int32_t d) { return TextView(summary.definitions[d].name); });
}

// Module.Procedure: a variable of the module's name hides the module, and so does a described
// attribute or tabular section.
bool CallResolver::hiddenByCaller(const ModuleSummary& caller, const CallSummary& call,
                                  ResolvedCall& resolved) {
  const TextView moduleName = TextView(call.name).substr(0, call.name.find(u'.'));
  // An index out of range leaves no parameters or locals to check, but the described names below
  // can still hide the module. A name found in both places counts as a variable.
  if (call.definition >= 0 && call.definition < static_cast<int32_t>(caller.definitions.size())) {
    const DefinitionSummary& enclosing = caller.definitions[call.definition];
    if (namedIn(enclosing.parameters, moduleName) || namedIn(enclosing.locals, moduleName)) {
      resolved.outcome = CallOutcome::ProbablyVariable;
      return true;
    }
  }
  if (namedIn(caller.describedNames, moduleName)) {
    resolved.outcome = CallOutcome::Attribute;
    return true;
  }
  return false;
}

// A call its own module does not hide, resolved through its lookup.
ResolvedCall CallResolver::resolveLookup(const std::vector<ModuleSummary>& modules, int32_t module,
                                         int32_t call) const {
  const CallSummary& summary = modules[module].calls[call];
  const CallLookup lookup = lookupOf(modules, module, summary);
  // Outside stands unless a branch below changes it, as for a manager method its module does not
  // define. Own calls need no export, since they stay within the module.
  ResolvedCall resolved{module, call, CallOutcome::Outside, {}};
  if (summary.type == kOwnCall)
    reach(modules, lookup, false, resolved);
  else if (summary.type == kCommonModuleCall)
    resolveCommon(modules, modules[module], lookup, resolved);
  else if (summary.type == kCallByModuleNameType)
    resolveInModule(modules, lookup, resolved);
  // Any other method of a manager is the platform's own.
  else if (summary.type == kManagerCall && lookup.module >= 0 &&
           definition(modules, lookup.module, lookup.procedure) >= 0)
    reach(modules, lookup, true, resolved);
  return resolved;
}

// Module.Procedure that its module does not hide: in a form or object module, one that reaches
// no exported procedure may be an attribute that is not described.
void CallResolver::resolveCommon(const std::vector<ModuleSummary>& modules,
                                 const ModuleSummary& caller, const CallLookup& lookup,
                                 ResolvedCall& resolved) const {
  resolveInModule(modules, lookup, resolved);
  // A module that could not be analysed is the truer reason than a possible attribute.
  if (resolved.outcome != CallOutcome::Resolved && resolved.outcome != CallOutcome::NotAnalysed &&
      dataKindOf(caller.identity) != DescriptionKind::None) {
    // Replaces NoModule, NoProcedure and NotExported; the target is cleared so that the result no
    // longer points at a module the call may not mean.
    resolved.outcome = CallOutcome::ProbablyAttribute;
    resolved.target = {};
  }
}

void CallResolver::resolveInModule(const std::vector<ModuleSummary>& modules,
                                   const CallLookup& lookup, ResolvedCall& resolved) const {
  if (lookup.module < 0) {
    resolved.outcome = CallOutcome::NoModule;
    return;
  }
  if (!modules[lookup.module].parsed) {
    resolved.outcome = CallOutcome::NotAnalysed;
    resolved.target = {lookup.module, -1};
    return;
  }
  reach(modules, lookup, true, resolved);
}

// The target is set before the outcome is judged: NoProcedure still names the module, with -1 for
// the definition, and NotExported names both. lookup.module must be a valid index, so callers rule
// out -1 first.
void CallResolver::reach(const std::vector<ModuleSummary>& modules, const CallLookup& lookup,
                         bool needsExport, ResolvedCall& resolved) const {
  const int32_t found = definition(modules, lookup.module, lookup.procedure);
  resolved.target = {lookup.module, found};
  if (found < 0)
    resolved.outcome = CallOutcome::NoProcedure;
  else if (needsExport && !modules[lookup.module].definitions[found].isExport)
    resolved.outcome = CallOutcome::NotExported;
  else
    resolved.outcome = CallOutcome::Resolved;
}

}  // namespace brenn::configuration
