// The analysis command: options, operands, then the files on the parallel runner.
#include "cli/brenn/analysis_command.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "brennparser_version.h"
#include "cli/brenn/debug_log_guard.h"
#include "cli/brenn/heap_policy.h"
#include "cli/brenn/module_run.h"
#include "cli/brenn/options.h"
#include "cli/brenn/progress_line.h"
#include "cli/exit_codes.h"
#include "configuration/sources/module_sources.h"
#include "platform/option_table.h"
#include "platform/parallel_runner.h"

namespace brenn::cli {
namespace {

constexpr char kVersion[] = "brenn " BRENNPARSER_VERSION "\n";

// Folders and lists of operands become module files, with their sizes as far as they are known;
// the common modules under --common-modules-from join the registered names.
bool expandOperands(Options& options, unsigned jobs, std::vector<int64_t>& sizes,
                    std::vector<std::string>& unrecognised, std::ostream& err) {
  configuration::SourceSettings settings;
  settings.operands = options.files;
  settings.filesFrom = options.filesFrom;
  settings.extensions = options.extensions;
  settings.commonModulesFrom = options.commonModulesFrom;
  settings.jobs = jobs;
  configuration::FolderWalk walk;
  std::vector<platform::Text> names;
  std::string error;
  if (!configuration::gatherModuleFiles(settings, walk, error) ||
      !configuration::gatherCommonModules(settings, {}, names, error)) {
    err << "brenn: " << error << "\n";
    return false;
  }
  options.files.clear();
  for (configuration::ModuleFile& file : walk.files) {
    options.files.push_back(std::move(file.path));
    sizes.push_back(file.size);
  }
  for (const platform::Text& name : names)
    options.commonModules.push_back(platform::utf16ToUtf8(name));
  unrecognised = std::move(walk.unrecognised);
  return true;
}

}  // namespace

int runAnalysis(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool errIsTerminal) {
  Options options;
  std::string error;
  if (!parseOptions(args, options, error)) {
    err << platform::usageError("brenn", error);
    return kUsageError;
  }
  if (options.help) {
    out << usageText();
    return kAllParsed;
  }
  if (options.version) {
    out << kVersion;
    return kAllParsed;
  }
  // Analyzers that share a debug log take turns in it, in file order.
  const unsigned jobs = !options.debugLog.empty() ? 1
                        : options.jobs            ? options.jobs
                                                  : platform::defaultJobs();
  std::vector<int64_t> sizes;
  std::vector<std::string> unrecognised;
  if (!expandOperands(options, jobs, sizes, unrecognised, err))
    return kUsageError;
  std::string input;
  if (debugLogIsAnInput(options.debugLog, {{options.globalsFrom}, {options.files, true}}, input)) {
    err << "brenn: --debug-log " << options.debugLog << " is the input " << input
        << "\nTry 'brenn --help'.\n";
    return kUsageError;
  }
  std::optional<ProgressLine> progress;
  if (errIsTerminal && !options.quiet)
    progress.emplace(err, options.files.size());
  ModuleRun run(options, sizes, jobs, progress ? &*progress : nullptr);
  keepHeapForNextFiles();
  // The runner's tasks are the batches of files, which follow each other as the files do.
  const platform::FileTask task = [&](size_t batch, std::ostream& fileOut, std::ostream& fileErr) {
    return run.analyseBatch(batch, fileOut, fileErr);
  };
  const bool allParsed =
      platform::runInOrder(run.batchCount(), jobs, task, out, progress ? progress->err() : err,
                           run.batchSizes(), handBackHeap);
  progress.reset();
  err << run.groupedWarnings();
  if (!options.quiet)
    err << run.summary();
  // Even a quiet run tells of the module files it left out.
  const std::string leftOut = configuration::unrecognisedNote(unrecognised);
  if (!leftOut.empty())
    err << "brenn: " << leftOut << "\n";
  return allParsed ? kAllParsed : kSomeFailed;
}

}  // namespace brenn::cli
