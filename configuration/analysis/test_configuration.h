// Test support: modules analysed from texts in memory, with the common modules of the
// configuration registered, as the cross-reference and the diff receive them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "configuration/analysis/module_analysis.h"
#include "platform/text.h"

namespace brenn::configuration {

/// A path and the UTF-8 text of its module.
using ModuleSource = std::pair<std::string, std::string>;

/// Analyses `text` as the module at `path` with `commonModules` registered.
inline ModuleSummary summaryOf(const std::string& path, const std::string& text,
                               const std::vector<std::string>& commonModules = {}) {
  AnalysisSettings settings;
  for (const std::string& name : commonModules)
    settings.commonModules.push_back(platform::utf8ToUtf16(name));
  ModuleSummary summary =
      analyseModuleBytes(path, identifyModule(platform::utf8ToUtf16(path)), text, settings);
  EXPECT_TRUE(summary.parsed) << path << ": " << platform::utf16ToUtf8(summary.error);
  return summary;
}

/// The summaries of a whole configuration, every module analysed with every common module of
/// `sources` registered.
inline std::vector<ModuleSummary> configurationOf(const std::vector<ModuleSource>& sources) {
  std::vector<std::string> commonModules;
  for (const ModuleSource& source : sources) {
    const ModuleIdentity identity = identifyModule(platform::utf8ToUtf16(source.first));
    if (identity.role() == ModuleRole::Common)
      commonModules.push_back(platform::utf16ToUtf8(identity.object));
  }
  std::vector<ModuleSummary> modules;
  for (const ModuleSource& source : sources)
    modules.push_back(summaryOf(source.first, source.second, commonModules));
  return modules;
}

}  // namespace brenn::configuration
