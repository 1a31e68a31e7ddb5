// Source analysis: each module in its own slot, its file read when its turn comes.
#include "configuration/analysis/source_analysis.h"

#include <algorithm>
#include <atomic>
#include <ostream>

#include "configuration/analysis/module_analysis.h"
#include "configuration/analysis/saved_summaries.h"
#include "configuration/analysis/summary_cache.h"
#include "configuration/sources/data_descriptions.h"
#include "configuration/sources/identity_set.h"
#include "configuration/sources/path_lists.h"
#include "platform/file_contents.h"
#include "platform/parallel_runner.h"

namespace brenn::configuration {
namespace {

bool readSavedLines(const std::vector<std::string>& files, unsigned threads,
                    SourceAnalysis& analysis, std::string& error) {
  std::vector<ModuleSummary> all;
  for (const std::string& file : files) {
    std::string text;
    if (!readList(file, text, error) || !readSavedSummaries(text, file, threads, all, error))
      return false;
  }
  // Lines saved twice, or from two runs over the same modules, count once.
  IdentitySet taken;
  for (ModuleSummary& module : all) {
    if (taken.admit(module.identity, module.file, analysis.warnings))
      analysis.modules.push_back(std::move(module));
  }
  return true;
}

}  // namespace

bool analyseSources(const ModuleSources& sources, const AnalysisSettings& settings, unsigned jobs,
                    const ModuleDone& done, SourceAnalysis& analysis, std::string& error,
                    SummaryCache* cache) {
  // Analyzers that share a debug log take turns in it, in the modules' order.
  const unsigned threads = !settings.debugLog.empty() ? 1 : jobs ? jobs : platform::defaultJobs();
  if (sources.savedLines)
    return readSavedLines(sources.savedLineFiles, threads, analysis, error);
  AnalysisSettings withCommonModules = settings;
  withCommonModules.commonModules.insert(withCommonModules.commonModules.end(),
                                         sources.commonModules.begin(),
                                         sources.commonModules.end());
  analysis.modules.assign(sources.modules.size(), {});
  const std::string stamp = cache ? analysisStamp(withCommonModules) : std::string();
  if (stamp.empty())
    cache = nullptr;
  std::string reason;
  if (cache && !cache->load(stamp, reason))
    analysis.warnings.push_back(cache->path() + ": warning: " + reason + ", made anew");
  std::atomic<size_t> cached{0};
  if (cache)
    analysis.bytesDigests.assign(sources.modules.size(), {});
  const platform::FileTask task = [&](size_t index, std::ostream&, std::ostream&) {
    const SourceModule& module = sources.modules[index];
    ModuleSummary& summary = analysis.modules[index];
    if (!module.unreadReason.empty()) {
      summary = summariseModule(module.path, module.identity, false, module.unreadReason, nullptr,
                                ModuleFacts());
      summary.textRead = false;
      return false;
    }
    std::string read;
    if (!module.bytes) {
      platform::ErrorText failure;
      if (!platform::readFileContents(platform::pathFromBytes(module.path), read, failure)) {
        summary = summariseModule(module.path, module.identity, false, failure.text(), nullptr,
                                  ModuleFacts());
        summary.textRead = false;
        return false;
      }
    }
    const std::string& bytes = module.bytes ? *module.bytes : read;
    if (cache) {
      DigestText& key = analysis.bytesDigests[index];
      key = bytesDigest(bytes);
      if (cache->find(key, summary)) {
        summary.file = module.path;
        summary.identity = module.identity;
        ++cached;
      } else {
        summary = analyseModuleBytes(module.path, module.identity, bytes, withCommonModules);
        cache->keep(key, summary);
      }
    } else {
      summary = analyseModuleBytes(module.path, module.identity, bytes, withCommonModules);
    }
    if (settings.readText)
      settings.readText(index, bytes, summary);
    // A container's modules have no files beside them.
    if (!module.bytes)
      summary.describedNames = readDescribedNames(module.path, module.identity);
    if (done)
      done(bytes.size());
    return summary.parsed;
  };
  std::ostream none(nullptr);
  platform::runInOrder(sources.modules.size(), threads, task, none, none);
  analysis.cachedModules = cached;
  if (cache && !cache->save(analysis.bytesDigests, reason))
    analysis.warnings.push_back(cache->path() +
                                ": warning: the index cache could not be written: " + reason);
  return true;
}

}  // namespace brenn::configuration
