// One module of a configuration analysed for the cross-reference and the diff: the analyzer's
// pipeline with the configuration's common modules registered, then the module's facts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "platform/text.h"

namespace brenn::configuration {

struct AnalysisSettings {
  bool is82 = false;
  std::vector<Text> commonModules;
  std::vector<Text> searchFunctions;
  /// The summaries keep the module texts, for the answers that show them.
  bool keepTexts = false;
};

/// Analyses the module text `bytes` (the contents of a module file) at `path`, the module
/// `identity`. A module the analyzer fails on is summarised with `parsed` false and its message.
ModuleSummary analyseModuleBytes(const std::string& path, const ModuleIdentity& identity,
                                 std::string_view bytes, const AnalysisSettings& settings);

}  // namespace brenn::configuration
