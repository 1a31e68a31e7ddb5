// Cross-reference: the resolver's lookups over the modules, the calls resolved on the jobs, then
// one pass gathering them in order.
#include "configuration/answers/cross_reference.h"

#include <algorithm>
#include <iterator>

#include "configuration/answers/call_resolver.h"
#include "platform/parallel_for.h"

namespace brenn::configuration {
namespace {

// A manager module's exports are called by name only through a collection the language has
// (Справочники.Товары.Найти); the calls through any other (ХранилищаНастроек) are not filed, so
// their exports would all look unused.
bool exportsAreCalledByName(const ModuleIdentity& identity) {
  // The kind is read only for a manager module, which must therefore have one.
  return identity.role() == ModuleRole::Common ||
         (identity.module == u"ManagerModule" && identity.kind->isCollection);
}

// Called, but only from the module itself.
bool onlyOwnModuleCalls(const CrossReference& xref, int32_t module, int32_t definition) {
  // The callers are indexes into xref.calls, whose entries tell the module each call stands in.
  const std::vector<int32_t>& callers = xref.callers[module][definition];
  for (int32_t index : callers) {
    if (xref.calls[index].module != module)
      return false;
  }
  // An export with no callers gives false, so that it counts as unused and not as called by its
  // own module.
  return !callers.empty();
}

// Appends `ref` to `unused` or to `ownModule` when, as xref's callers have it, it is an export that
// no call or only its own module's calls reach.
void listExport(const std::vector<ModuleSummary>& modules, const CrossReference& xref,
                const DefinitionRef& ref, std::vector<DefinitionRef>& unused,
                std::vector<DefinitionRef>& ownModule) {
  // Exports of a module that failed to parse are left out of both lists.
  const ModuleSummary& module = modules[ref.module];
  if (!module.parsed || !exportsAreCalledByName(module.identity) ||
      !module.definitions[ref.definition].isExport)
    return;
  if (xref.callers[ref.module][ref.definition].empty())
    unused.push_back(ref);
  else if (onlyOwnModuleCalls(xref, ref.module, ref.definition))
    ownModule.push_back(ref);
}

// The order in which listUnusedExports fills the lists; relistUnusedExports needs it for its
// searches and its merge.
bool inOrder(const DefinitionRef& a, const DefinitionRef& b) {
  return a.module != b.module ? a.module < b.module : a.definition < b.definition;
}

}  // namespace

const char* outcomeCode(CallOutcome outcome) {
  // ORDER CallOutcome.
  static constexpr const char* kOutcomeCodes[] = {
      "resolved",           "no-module", "no-procedure", "not-exported", "probably-variable",
      "probably-attribute", "attribute", "outside",      "not-analysed"};
  // This checks the number of codes, not their order: two swapped codes would still compile.
  static_assert(std::size(kOutcomeCodes) == static_cast<size_t>(CallOutcome::Count));
  return kOutcomeCodes[static_cast<size_t>(outcome)];
}

// A missing module is only a warning when it was reached by a name in a string, since it may be an
// optional part.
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
  // The outcomes are written out without a default, so that a compiler's switch warning can point
  // at a new one.
  case CallOutcome::Resolved:
  case CallOutcome::Attribute:
  case CallOutcome::Outside:
  case CallOutcome::Count:
    break;
  }
  return Severity::None;
}

// Adds `by` to the counts the call belongs to. A call counted with 1 is taken out again by -1,
// provided its outcome and type are the same both times.
void countCall(const ResolvedCall& call, int32_t type, int32_t by, XrefSummary& summary) {
  // Takes the per-type counts of a call whose type is outside byType; they are dropped on return,
  // while the totals still count the call.
  TypeCounts none;
  TypeCounts& ofType =
      type >= 0 && type < static_cast<int32_t>(summary.byType.size()) ? summary.byType[type] : none;
  ofType.calls += by;
  switch (call.outcome) {
  case CallOutcome::Resolved:
    summary.resolved += by;
    ofType.resolved += by;
    break;
  case CallOutcome::NoModule:
  case CallOutcome::NoProcedure:
  case CallOutcome::NotExported:
    summary.unresolved += by;
    ofType.unresolved += by;
    break;
  case CallOutcome::ProbablyVariable:
    summary.probablyVariables += by;
    break;
  case CallOutcome::ProbablyAttribute:
    summary.probablyAttributes += by;
    break;
  case CallOutcome::Attribute:
    summary.attributes += by;
    break;
  // These have no count of their own beyond the type's calls, though NotAnalysed still adds a
  // warning below.
  case CallOutcome::Outside:
  case CallOutcome::NotAnalysed:
  case CallOutcome::Count:
    break;
  }
  // Severity is separate from the outcome's count: a missing module reached by name adds to
  // unresolved and to warnings, not to errors.
  const Severity severity = severityOf(call.outcome, type);
  summary.errors += severity == Severity::Error ? by : 0;
  summary.warnings += severity == Severity::Warning ? by : 0;
}

// Needs xref.callers to be complete, as an export whose callers are not yet filed would be listed
// as unused. Going by module and then definition leaves both lists sorted.
void listUnusedExports(const std::vector<ModuleSummary>& modules, CrossReference& xref) {
  xref.unusedExports.clear();
  xref.ownModuleExports.clear();
  for (size_t m = 0; m < modules.size(); ++m) {
    for (size_t d = 0; d < modules[m].definitions.size(); ++d)
      listExport(modules, xref, {static_cast<int32_t>(m), static_cast<int32_t>(d)},
                 xref.unusedExports, xref.ownModuleExports);
  }
  xref.summary.unusedExports = static_cast<int32_t>(xref.unusedExports.size());
  xref.summary.ownModuleExports = static_cast<int32_t>(xref.ownModuleExports.size());
}

// Brings the lists up to date after `module` changed, without going over every module. The callers
// must already be current, both lists sorted, and `touched` must name the definitions of other
// modules whose callers changed.
void relistUnusedExports(const std::vector<ModuleSummary>& modules, int32_t module,
                         std::vector<DefinitionRef> touched, CrossReference& xref) {
  // References to the module itself may point past its present definitions, so they are dropped
  // and replaced by one for each definition it has now.
  touched.erase(std::remove_if(touched.begin(), touched.end(),
                               [module](const DefinitionRef& ref) { return ref.module == module; }),
                touched.end());
  for (size_t d = 0; d < modules[module].definitions.size(); ++d)
    touched.push_back({module, static_cast<int32_t>(d)});
  // Sorting brings duplicates together for unique, allows the binary search, and makes the new
  // entries come out in list order.
  std::sort(touched.begin(), touched.end(), inOrder);
  touched.erase(std::unique(touched.begin(), touched.end(),
                            [](const DefinitionRef& a, const DefinitionRef& b) {
                              // Neither comes before the other, so they are the same definition.
                              return !inOrder(a, b) && !inOrder(b, a);
                            }),
                touched.end());
  // The module's entries all go, those past its last definition now among them.
  const auto relisted = [&](const DefinitionRef& ref) {
    return ref.module == module || std::binary_search(touched.begin(), touched.end(), ref, inOrder);
  };
  std::vector<DefinitionRef> unused;
  std::vector<DefinitionRef> ownModule;
  for (const DefinitionRef& ref : touched)
    listExport(modules, xref, ref, unused, ownModule);
  for (auto [list, added] :
       {std::pair(&xref.unusedExports, &unused), std::pair(&xref.ownModuleExports, &ownModule)}) {
    // Old entries go first, whether or not they are listed again, or an export that is still
    // unused would appear twice.
    list->erase(std::remove_if(list->begin(), list->end(), relisted), list->end());
    // Kept as an offset because the insert may reallocate the list and invalidate iterators.
    const auto kept = static_cast<std::ptrdiff_t>(list->size());
    list->insert(list->end(), added->begin(), added->end());
    // Both halves are sorted, so a merge is enough: with (0,2) and (3,1) kept and (1,4) added, the
    // list becomes (0,2), (1,4), (3,1).
    std::inplace_merge(list->begin(), list->begin() + kept, list->end(), inOrder);
  }
  xref.summary.unusedExports = static_cast<int32_t>(xref.unusedExports.size());
  xref.summary.ownModuleExports = static_cast<int32_t>(xref.ownModuleExports.size());
}

CrossReference crossReference(const std::vector<ModuleSummary>& modules, unsigned jobs) {
  return crossReference(modules, CallResolver(modules, jobs), jobs);
}

// Each module's calls are resolved by one thread into their own slots, the lookups only read;
// the callers and counts are then gathered in module and call order, as one thread would.
CrossReference crossReference(const std::vector<ModuleSummary>& modules,
                              const CallResolver& resolver, unsigned jobs) {
  CrossReference xref;
  xref.callers.resize(modules.size());
  // Running sums of the call counts: modules with 2, 0 and 3 calls give 0, 2, 2, 5. Call c of
  // module m has its slot at firstCall[m] + c, and the last entry is the total.
  std::vector<size_t> firstCall(modules.size() + 1, 0);
  for (size_t m = 0; m < modules.size(); ++m) {
    xref.callers[m].resize(modules[m].definitions.size());
    firstCall[m + 1] = firstCall[m] + modules[m].calls.size();
  }
  // Sized before the threads start, so that no write can move the slots of another.
  xref.calls.resize(firstCall.back());
  platform::forEachIndex(modules.size(), std::max(jobs, 1u), [&](size_t m) {
    for (size_t c = 0; c < modules[m].calls.size(); ++c)
      xref.calls[firstCall[m] + c] =
          resolver.resolve(modules, static_cast<int32_t>(m), static_cast<int32_t>(c));
  });
  XrefSummary& summary = xref.summary;
  summary.modules = static_cast<int32_t>(modules.size());
  for (size_t m = 0; m < modules.size(); ++m) {
    summary.definitions += static_cast<int32_t>(modules[m].definitions.size());
    for (size_t c = 0; c < modules[m].calls.size(); ++c) {
      const size_t at = firstCall[m] + c;
      const ResolvedCall& call = xref.calls[at];
      countCall(call, modules[m].calls[c].type, 1, summary);
      // Only resolved calls are filed as callers; other outcomes may have no definition to file
      // under. This stays out of the parallel part because calls from many modules append to the
      // same list.
      if (call.outcome == CallOutcome::Resolved)
        xref.callers[call.target.module][call.target.definition].push_back(
            static_cast<int32_t>(at));
    }
  }
  // Comes last, since it reads the callers gathered above.
  listUnusedExports(modules, xref);
  return xref;
}

}  // namespace brenn::configuration
