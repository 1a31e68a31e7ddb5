// The difference of two versions as readable lines that begin with "file:line:", and as JSON
// Lines.
#pragma once

#include <ostream>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/answers/version_diff.h"

namespace brenn::cli {

/// Every change, the new side's place for what the new version has and the old side's for
/// what it lost, then the summary line.
void writeDiffText(std::ostream& out, const std::vector<configuration::ModuleSummary>& before,
                   const std::vector<configuration::ModuleSummary>& after,
                   const configuration::VersionDiff& diff);

/// The same as records {"record": "module" | "definition" | "block" | "summary", ...}.
void writeDiffJson(std::ostream& out, const std::vector<configuration::ModuleSummary>& before,
                   const std::vector<configuration::ModuleSummary>& after,
                   const configuration::VersionDiff& diff);

}  // namespace brenn::cli
