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
  /// "PATH: warning: TEXT" for each saved line of a module met again, which is left out, and for
  /// an index cache that could not be trusted or written.
  std::vector<std::string> warnings;
  /// With an index cache, the digest of each module's bytes, in the order of `modules` (empty
  /// for a module whose bytes could not be read), how many summaries came from the cache, and of
  /// those how many the cache knew by their files' stamps, the files not read.
  std::vector<DigestText> bytesDigests;
  size_t cachedModules = 0;
  size_t unreadModules = 0;
};

class SummaryCache;

/// The summaries of `sources` on up to `jobs` threads (0: one per processor): the saved lines read
/// back, each identity once, or every module analysed with `settings` and the sources' common
/// modules registered, `done` (where given) told of each; a module whose file cannot be read is
/// summarised as not parsed, with the reason. With `cache`, a module whose bytes it holds a
/// summary of is not analysed again, nor its file read where the file's stamp is the one the
/// cache saw and trusted, and the cache is saved with the modules' summaries and their files'
/// stamps at the end (where the settings allow a cache: analysisStamp). False with "PATH: message"
/// only when saved lines cannot be read.
bool analyseSources(const ModuleSources& sources, const AnalysisSettings& settings, unsigned jobs,
                    const ModuleDone& done, SourceAnalysis& analysis, std::string& error,
                    SummaryCache* cache = nullptr);

}  // namespace brenn::configuration
