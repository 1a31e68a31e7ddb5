// One module of a configuration analysed for the cross-reference and the diff: the analyzer's
// pipeline with the configuration's common modules registered, then the module's facts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "platform/error_text.h"
#include "platform/text.h"

namespace brenn::configuration {

struct AnalysisSettings {
  bool is82 = false;
  std::vector<Text> commonModules;
  std::vector<Text> searchFunctions;
};

/// Analyses the module text `bytes` (the contents of a module file) named `file`. A module the
/// analyzer fails on is summarised with `parsed` false and its message.
ModuleSummary analyseModuleBytes(const std::string& file, std::string_view bytes,
                                 const AnalysisSettings& settings);

/// Reads the file and analyses it; false with the runtime's message when it cannot be read.
bool analyseModuleFile(const std::string& file, const AnalysisSettings& settings,
                       ModuleSummary& summary, platform::ErrorText& error);

/// Reads a whole file into `bytes`; false with the runtime's message.
bool readFileBytes(const std::string& path, std::string& bytes, platform::ErrorText& error);

}  // namespace brenn::configuration
