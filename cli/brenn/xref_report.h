// The cross-reference as readable lines that begin with "file:line:", and as JSON Lines.
#pragma once

#include <ostream>
#include <vector>

#include "config/cross_reference.h"
#include "config/module_summary.h"

namespace brenn::cli {

/// Each definition with its callers, the calls that reach nothing, the unused exports, and
/// the summary line.
void writeXrefText(std::ostream& out, const std::vector<config::ModuleSummary>& modules,
                   const config::CrossReference& xref);

/// The same as records {"record": "definition" | "call" | "unused" | "summary", ...}.
void writeXrefJson(std::ostream& out, const std::vector<config::ModuleSummary>& modules,
                   const config::CrossReference& xref);

}  // namespace brenn::cli
