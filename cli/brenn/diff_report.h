// The difference of two versions as readable lines that begin with "file:line:", code changes
// first and the rest folded into counts, and as JSON Lines.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/answers/broken_callers.h"
#include "configuration/answers/version_diff.h"

namespace brenn::cli {

struct DiffReportOptions {
  /// The kinds of change (bits by configuration::Change) listed beside code changes, renames,
  /// moves, additions and removals, which are always listed.
  uint32_t shownChanges = 0;
  /// After each code change of a definition, its unified diff, where both texts are kept.
  bool patch = false;
  /// Where given, the callers each change breaks, and the new version's cross-reference their
  /// calls index, listed before the summary.
  const std::vector<configuration::BrokenCallers>* brokenCallers = nullptr;
  const configuration::CrossReference* xref = nullptr;
};

/// The counts of the folded kinds, then the modules that changed, code changes first, each with
/// its definitions and blocks of a listed kind (the new side's place for what the new version
/// has and the old side's for what it lost), then the broken callers, then the summary line.
void writeDiffText(std::ostream& out, const std::vector<configuration::ModuleSummary>& before,
                   const std::vector<configuration::ModuleSummary>& after,
                   const configuration::VersionDiff& diff, const DiffReportOptions& options = {});

/// Every change as records {"record": "module" | "definition" | "block" | "caller" | "summary",
/// ...}; the patches are the readable report's only.
void writeDiffJson(std::ostream& out, const std::vector<configuration::ModuleSummary>& before,
                   const std::vector<configuration::ModuleSummary>& after,
                   const configuration::VersionDiff& diff, const DiffReportOptions& options = {});

}  // namespace brenn::cli
