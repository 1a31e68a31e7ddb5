// Saved `brenn --json` output read back as module summaries: the reduce step of a
// cross-reference or diff whose per-file analysis ran elsewhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/module_summary.h"

namespace brenn::cli {

/// Appends one summary per JSON Lines record of `text` to `modules`; empty lines are skipped.
/// False with "SOURCE:LINE: reason" when a line is not a report of brenn.
bool readJsonSnapshot(std::string_view text, const std::string& source,
                      std::vector<config::ModuleSummary>& modules, std::string& error);

}  // namespace brenn::cli
