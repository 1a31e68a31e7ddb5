// The difference of two versions as readable lines that begin with "file:line:", and as JSON
// Lines.
#pragma once

#include <ostream>
#include <vector>

#include "config/module_summary.h"
#include "config/version_diff.h"

namespace brenn::cli {

/// Every change, the new side's place for what the new version has and the old side's for
/// what it lost, then the summary line.
void writeDiffText(std::ostream& out, const std::vector<config::ModuleSummary>& before,
                   const std::vector<config::ModuleSummary>& after,
                   const config::VersionDiff& diff);

/// The same as records {"record": "module" | "definition" | "block" | "summary", ...}.
void writeDiffJson(std::ostream& out, const std::vector<config::ModuleSummary>& before,
                   const std::vector<config::ModuleSummary>& after,
                   const config::VersionDiff& diff);

}  // namespace brenn::cli
