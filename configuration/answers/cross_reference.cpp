// Cross-reference: the resolver's lookups over the modules, then one pass over the calls.
#include "configuration/answers/cross_reference.h"

#include <iterator>

#include "configuration/answers/call_resolver.h"

namespace brenn::configuration {
namespace {

// A manager module's exports are called by name only through a collection the language has
// (Справочники.Товары.Найти); the calls through any other (ХранилищаНастроек) are not filed, so
// their exports would all look unused.
bool exportsAreCalledByName(const ModuleIdentity& identity) {
  return identity.role() == ModuleRole::Common ||
         (identity.module == u"ManagerModule" && identity.kind->isCollection);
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

void countCall(const ResolvedCall& call, int32_t type, int32_t by, XrefSummary& summary) {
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
  case CallOutcome::Outside:
  case CallOutcome::NotAnalysed:
  case CallOutcome::Count:
    break;
  }
  const Severity severity = severityOf(call.outcome, type);
  summary.errors += severity == Severity::Error ? by : 0;
  summary.warnings += severity == Severity::Warning ? by : 0;
}

void listUnusedExports(const std::vector<ModuleSummary>& modules, CrossReference& xref) {
  xref.unusedExports.clear();
  xref.ownModuleExports.clear();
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
  xref.summary.unusedExports = static_cast<int32_t>(xref.unusedExports.size());
  xref.summary.ownModuleExports = static_cast<int32_t>(xref.ownModuleExports.size());
}

CrossReference crossReference(const std::vector<ModuleSummary>& modules) {
  return crossReference(modules, CallResolver(modules));
}

CrossReference crossReference(const std::vector<ModuleSummary>& modules,
                              const CallResolver& resolver) {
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
      const ResolvedCall call =
          resolver.resolve(modules, static_cast<int32_t>(m), static_cast<int32_t>(c));
      countCall(call, modules[m].calls[c].type, 1, summary);
      if (call.outcome == CallOutcome::Resolved)
        xref.callers[call.target.module][call.target.definition].push_back(
            static_cast<int32_t>(xref.calls.size()));
      xref.calls.push_back(call);
    }
  }
  listUnusedExports(modules, xref);
  return xref;
}

}  // namespace brenn::configuration
