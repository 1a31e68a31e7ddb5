// Cross-reference update: the calls to resolve again found through the dependents of the changed
// names, the edited module's calls spliced in, the callers mended in one pass per target.
#include "configuration/answers/cross_reference_update.h"

#include <algorithm>
#include <iterator>

namespace brenn::configuration {
namespace {

/// A call's place in xref.calls beside the definition it reaches.
using Reaching = std::pair<DefinitionRef, int32_t>;

bool sameResolution(const ResolvedCall& a, const ResolvedCall& b) {
  return a.outcome == b.outcome && a.target.module == b.target.module &&
         a.target.definition == b.target.definition;
}

// What a call that reaches the definition is told of it: whether it is exported, and how many
// arguments it takes.
bool sameForCallers(const DefinitionSummary& a, const DefinitionSummary& b) {
  if (a.isExport != b.isExport || a.parameters.size() != b.parameters.size() ||
      a.parameterForms.size() != b.parameterForms.size())
    return false;
  for (size_t p = 0; p < a.parameterForms.size(); ++p) {
    if (a.parameterForms[p].defaultValue.has_value() !=
        b.parameterForms[p].defaultValue.has_value())
      return false;
  }
  return true;
}

// The calls of the other modules that may resolve otherwise now that modules[module], once
// `before`, has other definitions: those that look up a name whose first definition, export or
// parameters changed; all that look into it when it fails to parse or parses again.
std::vector<CallRef> callsToResolveAgain(const std::vector<ModuleSummary>& modules, int32_t module,
                                         const ModuleSummary& before, const CallResolver& resolver,
                                         const CallDependents& dependents) {
  const ModuleSummary& after = modules[module];
  std::vector<CallRef> calls;
  if (before.parsed != after.parsed) {
    dependents.appendAll(module, calls);
  } else {
    const auto nameBefore = [&before](int32_t d) { return TextView(before.definitions[d].name); };
    const NameSlots namesBefore(static_cast<int32_t>(before.definitions.size()), nameBefore);
    // Each name once, at its first definition: those it had, then those it has now only.
    for (size_t d = 0; d < before.definitions.size(); ++d) {
      const TextView name = before.definitions[d].name;
      if (namesBefore.find(name, nameBefore) != static_cast<int32_t>(d))
        continue;
      const int32_t now = resolver.definition(modules, module, name);
      if (now != static_cast<int32_t>(d) ||
          !sameForCallers(before.definitions[d], after.definitions[now]))
        dependents.appendNaming(module, name, calls);
    }
    for (size_t d = 0; d < after.definitions.size(); ++d) {
      const TextView name = after.definitions[d].name;
      if (resolver.definition(modules, module, name) == static_cast<int32_t>(d) &&
          namesBefore.find(name, nameBefore) < 0)
        dependents.appendNaming(module, name, calls);
    }
  }
  // The module's own calls are all resolved again anyway.
  calls.erase(std::remove_if(calls.begin(), calls.end(),
                             [module](const CallRef& call) { return call.module == module; }),
              calls.end());
  // One changed name's calls come in order already.
  if (!std::is_sorted(calls.begin(), calls.end()))
    std::sort(calls.begin(), calls.end());
  calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
  return calls;
}

bool byTarget(const Reaching& a, const Reaching& b) {
  if (a.first.module != b.first.module)
    return a.first.module < b.first.module;
  if (a.first.definition != b.first.definition)
    return a.first.definition < b.first.definition;
  return a.second < b.second;
}

// Calls `calls` in order of their targets, and `mend` told of each target's callers and the
// calls that reach it, in order.
template <class Mend>
void forEachTarget(std::vector<Reaching>& calls, CrossReference& xref, const Mend& mend) {
  // The other modules' calls of one changed definition come in order already.
  if (!std::is_sorted(calls.begin(), calls.end(), byTarget))
    std::sort(calls.begin(), calls.end(), byTarget);
  for (size_t first = 0, last = 0; first < calls.size(); first = last) {
    const DefinitionRef target = calls[first].first;
    last = first;
    while (last < calls.size() && calls[last].first.module == target.module &&
           calls[last].first.definition == target.definition)
      ++last;
    mend(xref.callers[target.module][target.definition], calls.begin() + first,
         calls.begin() + last);
  }
}

void takeOutOfCallers(std::vector<Reaching> calls, CrossReference& xref) {
  forEachTarget(calls, xref, [](std::vector<int32_t>& callers, auto first, auto last) {
    // Both are in order: one pass keeps the callers that do not leave.
    size_t kept = 0;
    for (const int32_t at : callers) {
      while (first != last && first->second < at)
        ++first;
      if (first == last || first->second != at)
        callers[kept++] = at;
    }
    callers.resize(kept);
  });
}

void putIntoCallers(std::vector<Reaching> calls, CrossReference& xref) {
  forEachTarget(calls, xref, [](std::vector<int32_t>& callers, auto first, auto last) {
    const auto kept = static_cast<std::ptrdiff_t>(callers.size());
    for (; first != last; ++first)
      callers.push_back(first->second);
    std::inplace_merge(callers.begin(), callers.begin() + kept, callers.end());
  });
}

}  // namespace

std::vector<CallRef> updateCrossReference(const std::vector<ModuleSummary>& modules, int32_t module,
                                          const ModuleSummary& before, CallResolver& resolver,
                                          CallDependents& dependents, CrossReference& xref,
                                          std::vector<int32_t>& firstCall) {
  const ModuleSummary& after = modules[module];
  resolver.replaceDefinitions(modules, module);
  const std::vector<CallRef> again =
      callsToResolveAgain(modules, module, before, resolver, dependents);
  dependents.replaceCallsOf(modules, module, resolver);

  const int32_t first = firstCall[module];
  const auto oldCount = static_cast<int32_t>(before.calls.size());
  const auto newCount = static_cast<int32_t>(after.calls.size());
  const int32_t shift = newCount - oldCount;
  // The other modules' calls lie before or after the module's, which move by `shift`.
  const auto renumbered = [&](int32_t at) { return at >= first + oldCount ? at + shift : at; };
  XrefSummary& summary = xref.summary;
  // Places in the calls as they were for those leaving, as they become for those arriving; the
  // module's own apart from the others', which are many and in order.
  std::vector<Reaching> ownLeaving;
  std::vector<Reaching> ownArriving;
  std::vector<Reaching> leaving;
  std::vector<Reaching> arriving;
  for (int32_t c = 0; c < oldCount; ++c) {
    const ResolvedCall& old = xref.calls[first + c];
    countCall(old, before.calls[c].type, -1, summary);
    if (old.outcome == CallOutcome::Resolved)
      ownLeaving.push_back({old.target, first + c});
  }
  std::vector<ResolvedCall> fresh;
  fresh.reserve(after.calls.size());
  for (int32_t c = 0; c < newCount; ++c) {
    fresh.push_back(resolver.resolve(modules, module, c));
    countCall(fresh.back(), after.calls[c].type, 1, summary);
    if (fresh.back().outcome == CallOutcome::Resolved)
      ownArriving.push_back({fresh.back().target, first + c});
  }
  for (const CallRef& call : again) {
    const int32_t at = firstCall[call.module] + call.call;
    ResolvedCall& old = xref.calls[at];
    const ResolvedCall now = resolver.resolveAgain(modules, call.module, call.call, old);
    if (sameResolution(old, now))
      continue;
    const int32_t type = modules[call.module].calls[call.call].type;
    countCall(old, type, -1, summary);
    countCall(now, type, 1, summary);
    if (old.outcome == CallOutcome::Resolved)
      leaving.push_back({old.target, at});
    if (now.outcome == CallOutcome::Resolved)
      arriving.push_back({now.target, renumbered(at)});
    old = now;
  }
  summary.definitions += static_cast<int32_t>(after.definitions.size()) -
                         static_cast<int32_t>(before.definitions.size());

  // The definitions whose callers change, whose exports may become used or unused.
  std::vector<DefinitionRef> touched;
  for (const auto* calls : {&ownLeaving, &ownArriving, &leaving, &arriving}) {
    for (const Reaching& call : *calls) {
      if (touched.empty() || touched.back().module != call.first.module ||
          touched.back().definition != call.first.definition)
        touched.push_back(call.first);
    }
  }
  takeOutOfCallers(std::move(ownLeaving), xref);
  takeOutOfCallers(std::move(leaving), xref);
  if (shift > 0)
    xref.calls.insert(xref.calls.begin() + first + oldCount, static_cast<size_t>(shift), {});
  else
    xref.calls.erase(xref.calls.begin() + first + newCount, xref.calls.begin() + first + oldCount);
  std::copy(fresh.begin(), fresh.end(), xref.calls.begin() + first);
  if (shift != 0) {
    for (size_t m = static_cast<size_t>(module) + 1; m < firstCall.size(); ++m)
      firstCall[m] += shift;
    for (std::vector<std::vector<int32_t>>& definitions : xref.callers) {
      for (std::vector<int32_t>& callers : definitions) {
        for (int32_t& at : callers)
          at = renumbered(at);
      }
    }
  }
  // Every call that reached a definition past the module's new last one has left it.
  xref.callers[module].resize(after.definitions.size());
  putIntoCallers(std::move(ownArriving), xref);
  putIntoCallers(std::move(arriving), xref);
  relistUnusedExports(modules, module, std::move(touched), xref);
  return again;
}

}  // namespace brenn::configuration
