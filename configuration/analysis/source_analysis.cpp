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
#include "platform/file.h"
#include "platform/file_contents.h"
#include "platform/heap_reuse.h"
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

// Where each module's summary and text facts come from, on its analysing thread: the cache where
// it holds them, the analyzer otherwise.
class ModuleSummariser {
 public:
  ModuleSummariser(const AnalysisSettings& settings, SummaryCache* cache, SourceAnalysis& analysis)
      : settings_(settings), cache_(cache), analysis_(analysis) {}

  /// The summary of `module`, the index-th of the sources; false when it failed.
  bool summarise(size_t index, const SourceModule& module, const ModuleDone& done);

  size_t cachedModules() const { return cached_; }
  size_t unreadModules() const { return unread_; }
  const std::vector<SeenFile>& seenFiles() const { return seen_; }

  void expect(size_t modules) {
    if (cache_) {
      analysis_.bytesDigests.assign(modules, {});
      seen_.assign(modules, {});
    }
  }

 private:
  /// The summary and text facts the cache decoded ahead for the module's file; false when it
  /// has none.
  bool fromDecoded(size_t index, const SourceModule& module, const ModuleDone& done);
  /// The summary and text facts of the bytes of `key` from the cache; false when it has none.
  bool fromCache(size_t index, const DigestText& key, ModuleSummary& summary);
  void finish(size_t index, const SourceModule& module, uint64_t bytes, const ModuleDone& done);

  const AnalysisSettings& settings_;
  SummaryCache* const cache_;
  SourceAnalysis& analysis_;
  std::vector<SeenFile> seen_;
  std::atomic<size_t> cached_{0};
  std::atomic<size_t> unread_{0};
};

bool ModuleSummariser::fromDecoded(size_t index, const SourceModule& module,
                                   const ModuleDone& done) {
  ModuleSummary& summary = analysis_.modules[index];
  platform::FileStamp stamp;
  int64_t lookedAt = 0;
  DigestText& key = analysis_.bytesDigests[index];
  std::string_view textFacts;
  if (!cache_->takeDecoded(module.path, stamp, lookedAt, key, summary, textFacts))
    return false;
  const TextFacts& facts = settings_.textFacts;
  if (!facts.form.empty() && !facts.fromKept(index, textFacts, summary))
    return false;
  ++cached_;
  ++unread_;
  seen_[index] = {module.path, stamp, key};
  finish(index, module, static_cast<uint64_t>(stamp.size), done);
  return true;
}

bool ModuleSummariser::fromCache(size_t index, const DigestText& key, ModuleSummary& summary) {
  std::string_view textFacts;
  if (!cache_->find(key, summary, textFacts))
    return false;
  const TextFacts& facts = settings_.textFacts;
  if (!facts.form.empty() && !facts.fromKept(index, textFacts, summary))
    return false;
  ++cached_;
  return true;
}

void ModuleSummariser::finish(size_t index, const SourceModule& module, uint64_t bytes,
                              const ModuleDone& done) {
  ModuleSummary& summary = analysis_.modules[index];
  summary.file = module.path;
  summary.identity = module.identity;
  // A container's modules have no files beside them.
  if (!module.bytes)
    summary.describedNames = readDescribedNames(module.path, module.identity);
  if (done)
    done(bytes);
}

bool ModuleSummariser::summarise(size_t index, const SourceModule& module, const ModuleDone& done) {
  ModuleSummary& summary = analysis_.modules[index];
  if (!module.unreadReason.empty()) {
    summary = summariseModule(module.path, module.identity, false, module.unreadReason, nullptr,
                              ModuleFacts());
    summary.textRead = false;
    return false;
  }
  // A file whose stamp the cache saw, and trusted, is not read again: its summary may have been
  // decoded while the folders were walked.
  if (cache_ && !module.bytes && fromDecoded(index, module, done))
    return summary.parsed;
  const int64_t lookedAt = cache_ && !module.bytes ? nanosecondsNow() : 0;
  platform::FileStamp stamp;
  const bool stamped =
      lookedAt != 0 && platform::fileStamp(platform::pathFromBytes(module.path), stamp);
  if (stamped) {
    DigestText& key = analysis_.bytesDigests[index];
    if (cache_->knownDigest(module.path, stamp, key) && fromCache(index, key, summary)) {
      seen_[index] = {module.path, stamp, key};
      ++unread_;
      finish(index, module, static_cast<uint64_t>(stamp.size), done);
      return summary.parsed;
    }
  }
  std::string read;
  if (!module.bytes) {
    platform::ErrorText failure;
    if (!platform::readFileContents(platform::pathFromBytes(module.path), read, failure)) {
      summary = summariseModule(module.path, module.identity, false, failure.text(), nullptr,
                                ModuleFacts());
      summary.textRead = false;
      if (cache_)
        analysis_.bytesDigests[index].clear();
      return false;
    }
  }
  const std::string& bytes = module.bytes ? *module.bytes : read;
  const TextFacts& facts = settings_.textFacts;
  if (cache_) {
    DigestText& key = analysis_.bytesDigests[index];
    key = bytesDigest(bytes);
    if (stamped && settledStamp(stamp, lookedAt) && static_cast<size_t>(stamp.size) == bytes.size())
      seen_[index] = {module.path, stamp, key};
    if (!fromCache(index, key, summary)) {
      summary = analyseModuleBytes(module.path, module.identity, bytes, settings_);
      std::string kept;
      if (facts.fromText)
        facts.fromText(index, bytes, summary, &kept);
      cache_->keep(key, summary, std::move(kept));
    }
  } else {
    summary = analyseModuleBytes(module.path, module.identity, bytes, settings_);
    if (facts.fromText)
      facts.fromText(index, bytes, summary, nullptr);
  }
  finish(index, module, bytes.size(), done);
  return summary.parsed;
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
  ModuleSummariser summariser(withCommonModules, cache, analysis);
  summariser.expect(sources.modules.size());
  const platform::FileTask task = [&](size_t index, std::ostream&, std::ostream&) {
    return summariser.summarise(index, sources.modules[index], done);
  };
  std::ostream none(nullptr);
  platform::runInOrder(sources.modules.size(), threads, task, none, none);
  // Each thread's heap holds the room its modules' texts and lexems took, amid the summaries;
  // the answers made next hold the summaries for long.
  platform::returnFreedMemory();
  analysis.cachedModules = summariser.cachedModules();
  analysis.unreadModules = summariser.unreadModules();
  if (!cache)
    return true;
  std::vector<SeenFile> seen;
  for (const SeenFile& file : summariser.seenFiles()) {
    if (!file.path.empty())
      seen.push_back(file);
  }
  if (!cache->save(analysis.bytesDigests, seen, reason))
    analysis.warnings.push_back(cache->path() +
                                ": warning: the index cache could not be written: " + reason);
  return true;
}

}  // namespace brenn::configuration
