// The report of brenn check: the problems as compiler-style text lines, JSON Lines or a SARIF
// log, and the closing lines that count them and tell how many were left out.
#pragma once

#include <ostream>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/answers/check_problems.h"

namespace brenn::cli {

/// "FILE:LINE:COLUMN: error|warning: MESSAGE [RULE]" per problem (the line and column only
/// where known).
void writeCheckText(std::ostream& out, const std::vector<configuration::Problem>& problems,
                    const std::vector<configuration::ModuleSummary>& modules);

/// One JSON object a line: "file", "module", "line", "column", "level", "rule", "message",
/// "fingerprint".
void writeCheckJson(std::ostream& out, const std::vector<configuration::Problem>& problems,
                    const std::vector<configuration::ModuleSummary>& modules);

void writeCheckSarif(std::ostream& out, const std::vector<configuration::Problem>& problems,
                     const std::vector<configuration::ModuleSummary>& modules);

/// "brenn check: N errors, N warnings in N modules", then, when `leftOut` is not 0, how many
/// problems beyond --max-results were left out.
void writeCheckSummary(std::ostream& out, const std::vector<configuration::Problem>& problems,
                       size_t modules, size_t leftOut, unsigned maxResults);

}  // namespace brenn::cli
