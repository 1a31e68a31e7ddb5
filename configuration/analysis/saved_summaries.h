// Saved `brenn --json` output read back as module summaries: the reduce step of a
// cross-reference or diff whose per-file analysis ran elsewhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "configuration/analysis/module_summary.h"

namespace brenn::configuration {

/// Appends one summary per JSON Lines record of `text` to `modules`, in line order, the lines
/// parsed on up to `threads` threads; empty lines are skipped. False with "SOURCE:LINE: reason"
/// for the first line that is not a report of brenn.
bool readSavedSummaries(std::string_view text, const std::string& source, unsigned threads,
                        std::vector<ModuleSummary>& modules, std::string& error);

/// The warning for summaries read back that hold common modules but not one call into them: the
/// lines were most likely made without the common modules registered, which brenn --json needs
/// to find those calls. Empty when the calls are there.
std::string missingCommonCallsWarning(const std::vector<ModuleSummary>& modules);

}  // namespace brenn::configuration
