// The callers in the new version that a change of a definition breaks: those of a removed or
// renamed definition by its old name, and those of a definition whose signature changed.
#pragma once

#include <cstdint>
#include <vector>

#include "configuration/answers/cross_reference.h"
#include "configuration/answers/version_diff.h"

namespace brenn::configuration {

struct BrokenCallers {
  /// Indexes into VersionDiff::modules and into that module change's definitions.
  int32_t module = 0;
  int32_t definition = 0;
  /// Indexes into the new version's CrossReference::calls, in their order.
  std::vector<int32_t> calls;
};

/// Of every removed or renamed export and every definition whose signature changed (but for an
/// export added or a procedure made a function, which no caller minds), in the diff's order, and of
/// a removed or renamed definition that is no export only where a call still names it. `xref` is
/// the cross-reference of `after`, the new version.
std::vector<BrokenCallers> brokenCallers(const VersionDiff& diff,
                                         const std::vector<ModuleSummary>& before,
                                         const std::vector<ModuleSummary>& after,
                                         const CrossReference& xref);

}  // namespace brenn::configuration
