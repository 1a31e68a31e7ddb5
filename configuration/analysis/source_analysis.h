// The modules of a configuration's sources made summaries: each module analysed, on several
// threads, or saved JSON Lines read back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/sources/module_sources.h"

namespace brenn::configuration {

/// Called as each module's analysis ends, from any thread, with the size of its text.
using ModuleDone = std::function<void(uint64_t bytes)>;

struct SourceAnalysis {
  /// One summary a module or a saved line, in their order.
  std::vector<ModuleSummary> modules;
  /// For each module, empty, or "PATH: message" when its file could not be read.
  std::vector<std::string> readErrors;
  /// "PATH: warning: TEXT" for each saved line of a module met again, which is left out.
  std::vector<std::string> warnings;

  /// True when every module's file could be read.
  bool allRead() const;
};

/// The summaries of `sources` on up to `jobs` threads (0: one per processor): the saved lines read
/// back, each identity once, or every module analysed with the sources' common modules registered,
/// `done` (where given) told of each. False with "PATH: message" only when saved lines cannot be
/// read. With `keepTexts` the summaries of analysed modules keep their texts.
bool analyseSources(const ModuleSources& sources, bool is82, unsigned jobs, const ModuleDone& done,
                    SourceAnalysis& analysis, std::string& error, bool keepTexts = false);

}  // namespace brenn::configuration
