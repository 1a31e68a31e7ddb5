// The modules of a configuration's sources made summaries: each module analysed, on several
// threads, or saved JSON Lines read back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "configuration/analysis/module_analysis.h"
#include "configuration/analysis/module_summary.h"
#include "configuration/sources/module_sources.h"

namespace brenn::configuration {

/// Called as each module's analysis ends, from any thread, with the size of its text.
using ModuleDone = std::function<void(uint64_t bytes)>;

struct SourceAnalysis {
  /// One summary a module or a saved line, in their order.
  std::vector<ModuleSummary> modules;
  /// "PATH: warning: TEXT" for each saved line of a module met again, which is left out.
  std::vector<std::string> warnings;
};

/// The summaries of `sources` on up to `jobs` threads (0: one per processor): the saved lines read
/// back, each identity once, or every module analysed with `settings` and the sources' common
/// modules registered, `done` (where given) told of each; a module whose file cannot be read is
/// summarised as not parsed, with the reason. False with "PATH: message" only when saved lines
/// cannot be read.
bool analyseSources(const ModuleSources& sources, const AnalysisSettings& settings, unsigned jobs,
                    const ModuleDone& done, SourceAnalysis& analysis, std::string& error);

}  // namespace brenn::configuration
