// The cross-reference as readable lines that begin with "file:line:", and as JSON Lines.
#pragma once

#include <ostream>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/answers/cross_reference.h"

namespace brenn::cli {

/// Each definition with its callers, the calls that reach nothing, the unused exports, and
/// the summary line.
void writeXrefText(std::ostream& out, const std::vector<configuration::ModuleSummary>& modules,
                   const configuration::CrossReference& xref);

/// The same as records {"record": "definition" | "call" | "unused" | "summary", ...}.
void writeXrefJson(std::ostream& out, const std::vector<configuration::ModuleSummary>& modules,
                   const configuration::CrossReference& xref);

}  // namespace brenn::cli
