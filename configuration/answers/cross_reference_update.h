// A cross-reference brought up to date after one module's text changed: the module's calls and
// the calls that look up a name whose definition changed resolved again, the callers, the counts
// and the unused exports mended to what a cross-reference made anew would hold.
#pragma once

#include <cstdint>
#include <vector>

#include "configuration/answers/call_dependents.h"
#include "configuration/answers/call_resolver.h"
#include "configuration/answers/cross_reference.h"

namespace brenn::configuration {

/// Brings `xref` up to date after modules[module] took the place of `before`, whose identity
/// it keeps; `firstCall` is where each module's calls start in xref.calls, and stays so. Returns
/// the calls of the other modules that were resolved again, in module and call order: those
/// whose outcome, target, or target's export or parameters may have changed.
std::vector<CallRef> updateCrossReference(const std::vector<ModuleSummary>& modules, int32_t module,
                                          const ModuleSummary& before, CallResolver& resolver,
                                          CallDependents& dependents, CrossReference& xref,
                                          std::vector<int32_t>& firstCall);

}  // namespace brenn::configuration
