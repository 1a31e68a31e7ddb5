// One run of brenn's analysis over its module files: a fresh analyzer per file, set up from the
// options, the files taken in batches whose digests share the lanes, and the counts for the
// summary.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "analyzer/module_analyzer.h"
#include "cli/brenn/options.h"
#include "cli/brenn/progress_line.h"
#include "cli/brenn/warning_groups.h"
#include "platform/text.h"

namespace brenn::cli {

class ModuleRun {
 public:
  /// `options` and `progress` (null for none) outlive the run; `sizes` holds the bytes of each
  /// of the options' files (-1 where unknown), or nothing when none is known; `jobs` threads take
  /// the batches.
  ModuleRun(const Options& options, const std::vector<int64_t>& sizes, unsigned jobs,
            ProgressLine* progress);

  /// How many batches the files make: consecutive files, whose reports follow each other.
  size_t batchCount() const { return batchStarts_.size() - 1; }
  /// The bytes of each batch's files, -1 where one is unknown.
  const std::vector<int64_t>& batchSizes() const { return batchSizes_; }
  /// Analyses the files of one batch and reports each in their order; false when one of them,
  /// or a file it takes globals from, was not parsed. Runs on several threads at once unless a
  /// debug log is written.
  bool analyseBatch(size_t batch, std::ostream& out, std::ostream& err);
  /// The grouped warnings of the files analysed, one line per text; empty unless they are
  /// grouped.
  std::string groupedWarnings() const { return groups_.lines(); }
  /// "N files: P parsed, F failed, W warnings".
  std::string summary() const;

 private:
  struct ParsedModule;
  /// Sets up an analyzer and parses file `index` with it, its digests left to `digests`; null
  /// when the memory ran out before the analyzer was there.
  std::unique_ptr<ParsedModule> start(size_t index, DigestBatch& digests);
  /// Reports the module once its digests exist; false as analyseBatch.
  bool finish(ParsedModule& module, std::ostream& out, std::ostream& err);
  /// Tells that the memory ran out for file `index`; always false.
  bool reportOutOfMemory(size_t index, std::ostream& err);
  bool setUp(ModuleAnalyzer& analyzer, std::ostream& err);
  /// Tells of a file that could not be used; always false.
  bool report(const std::string& path, const ModuleAnalyzer& analyzer, std::ostream& err) {
    return report(path, analyzer.getError(), err);
  }
  bool report(const std::string& path, platform::TextView message, std::ostream& err);
  bool parse(ModuleAnalyzer& analyzer, const std::string& file) {
    return analyzer.parseFile(platform::pathFromBytes(file), options_.contexts,
                              options_.findStringsAndCalls);
  }
  /// Reads and parses the module `file` ("-" the standard input); its bytes, converted when it
  /// is taken in another encoding, are left in `bytes`.
  bool parseModule(ModuleAnalyzer& analyzer, const std::string& file, std::string& bytes);

  const Options& options_;
  ProgressLine* const progress_;
  // The names of the options as every file's analyzer takes them, converted once.
  const std::vector<platform::Text> commonModules_;
  const std::vector<platform::Text> searchFunctions_;
  const WarningLines warningLines_;
  // Where each batch starts in the options' files, and then their count.
  const std::vector<size_t> batchStarts_;
  const std::vector<int64_t> batchSizes_;
  WarningGroups groups_;
  std::atomic<size_t> parsed_{0};
  std::atomic<size_t> warnings_{0};
  // The first analyzer starts the debug log; the later ones append to it.
  bool logStarted_ = false;
};

}  // namespace brenn::cli
