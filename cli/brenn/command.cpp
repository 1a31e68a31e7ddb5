// The brenn command: one fresh analyzer per module file, set up from the options.
#include "cli/brenn/command.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "analyzer/module_analyzer.h"
#include "analyzer/module_text.h"
#include "brennparser_version.h"
#include "cli/brenn/configuration_input.h"
#include "cli/brenn/diagnostics.h"
#include "cli/brenn/diff_command.h"
#include "cli/brenn/json_report.h"
#include "cli/brenn/options.h"
#include "cli/brenn/parallel_runner.h"
#include "cli/brenn/progress_line.h"
#include "cli/brenn/text_report.h"
#include "cli/brenn/xref_command.h"
#include "configuration/analysis/module_analysis.h"
#include "configuration/analysis/module_facts.h"
#include "platform/error_text.h"
#include "platform/file.h"
#include "platform/file_contents.h"
#include "platform/heap_reuse.h"
#include "platform/option_table.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

// The module operand that stands for the standard input.
constexpr std::string_view kStandardInput = "-";

constexpr char kVersion[] = "brenn " BRENNPARSER_VERSION "\n";

// The free heap each thread keeps for its next files: more than a large module's analysis and
// report hold (6.5 MB for a module of 1 MB), so that the next file reuses it, and no more, so
// that a heap gives back what an outsized file made it take.
constexpr int kKeptHeapBytes = 8 << 20;

std::vector<platform::Text> textsOf(const std::vector<std::string>& names) {
  std::vector<platform::Text> texts;
  for (const std::string& name : names)
    texts.push_back(platform::utf8ToUtf16(name));
  return texts;
}

class Run {
 public:
  Run(const Options& options, ProgressLine* progress)
      : options_(options),
        progress_(progress),
        commonModules_(textsOf(options.commonModules)),
        searchFunctions_(textsOf(options.searchFunctions)) {}

  /// Analyses one file; false when it, or a file it takes globals from, was not parsed. Runs on
  /// several threads at once unless a debug log is written.
  bool analyse(const std::string& file, std::ostream& out, std::ostream& err);
  /// "N files: P parsed, F failed, W warnings".
  std::string summary() const;

 private:
  bool analyseAndReport(const std::string& file, std::ostream& out, std::ostream& err);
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
  /// Parses the module `file` ("-" the standard input). A file taken in another encoding is
  /// read here and its converted bytes are left in `bytes`.
  bool parseModule(ModuleAnalyzer& analyzer, const std::string& file, std::string& bytes);

  const Options& options_;
  ProgressLine* const progress_;
  // The names of the options as every file's analyzer takes them, converted once.
  const std::vector<platform::Text> commonModules_;
  const std::vector<platform::Text> searchFunctions_;
  std::atomic<size_t> parsed_{0};
  std::atomic<size_t> warnings_{0};
  // The first analyzer starts the debug log; the later ones append to it.
  bool logStarted_ = false;
};

bool Run::setUp(ModuleAnalyzer& analyzer, std::ostream& err) {
  if (options_.is82)
    analyzer.set82();
  for (const platform::Text& name : commonModules_)
    analyzer.addNameCommonModule(name);
  for (const platform::Text& name : searchFunctions_)
    analyzer.addNameSearchFunction(name);
  bool ready = true;
  if (!options_.debugLog.empty()) {
    const platform::Text path = platform::pathFromBytes(options_.debugLog);
    if (logStarted_ ? analyzer.appendDebugLog(path) : analyzer.enableDebugMode(path))
      logStarted_ = true;
    else
      ready = report(options_.debugLog, analyzer, err);
  }
  for (const std::string& globals : options_.globalsFrom) {
    if (!parse(analyzer, globals))
      ready = report(globals, analyzer, err);
    analyzer.addFunctionsToGlobal();
  }
  return ready;
}

bool Run::report(const std::string& path, platform::TextView message, std::ostream& err) {
  err << "brenn: " << path << ": " << platform::utf16ToUtf8(message) << "\n";
  return false;
}

// Folders and lists of operands become module files, with their sizes as far as they are known;
// the common modules under --common-modules-from join the registered names.
bool expandOperands(Options& options, unsigned jobs, std::vector<int64_t>& sizes,
                    std::ostream& err) {
  std::vector<std::string> files;
  if (!moduleFilesOf(options.files, options.filesFrom, options.extensions, jobs, files, err,
                     &sizes) ||
      !commonModuleNamesOf({}, options.commonModulesFrom, options.extensions, options.commonModules,
                           err))
    return false;
  options.files = std::move(files);
  return true;
}

// Reads the whole module into `bytes`; false when it cannot, and the analyzer is to read it
// and tell why.
bool readModule(FILE* file, std::string& bytes) {
  const int64_t size = platform::sizeHint(file);
  int64_t asked = 0;
  // A size past the limit is told by the analyzer as it stands.
  if (size > kLongestModule)
    return false;
  switch (platform::readToEnd(file, size, kLongestModule, bytes, asked)) {
  case platform::ReadOutcome::kRead:
  case platform::ReadOutcome::kTooLong:
    // The analyzer fails too long a text with the size read, as it does for a file.
    return true;
  case platform::ReadOutcome::kOutOfMemory:
    // The standard input cannot be read again, so this is the file's failure.
    if (file == stdin)
      throw std::bad_alloc();
    return false;
  case platform::ReadOutcome::kReadFailed:
    // A stream keeps its error: the analyzer's read of the standard input fails at once.
    break;
  }
  return false;
}

// Reads the whole module `file` ("-" the standard input) into `bytes`.
bool readModuleFile(const std::string& file, std::string& bytes) {
  const bool fromInput = file == kStandardInput;
  FILE* opened = fromInput ? nullptr : platform::openFile(platform::pathFromBytes(file), "rb");
  FILE* stream = fromInput ? stdin : opened;
  const bool read = stream && readModule(stream, bytes);
  if (opened)
    std::fclose(opened);
  return read;
}

// A file that fails as UTF-8 but reads as Windows-1251 was most likely saved in it: the note
// says how to analyse it. The bytes are read again where the analyzer read them itself.
std::string encodingHint(const std::string& file, std::string bytes) {
  if (bytes.empty() && (file == kStandardInput || !readModuleFile(file, bytes)))
    return "";
  if (!readsAsCp1251(bytes))
    return "";
  return file +
         ": note: the file is not UTF-8 but reads as Windows-1251 (--encoding=cp1251 analyses "
         "it)\n";
}

bool Run::parseModule(ModuleAnalyzer& analyzer, const std::string& file, std::string& bytes) {
  const bool fromInput = file == kStandardInput;
  const platform::Text name = fromInput ? platform::Text(u"-") : platform::pathFromBytes(file);
  const int32_t contexts = options_.contexts;
  const bool findStringsAndCalls = options_.findStringsAndCalls;
  // A file taken in another encoding is converted here, before the analyzer sees it.
  if (options_.encoding != Encoding::kUtf8) {
    if (readModuleFile(file, bytes)) {
      convertForAnalysis(options_.encoding, bytes);
      return analyzer.parseBytes(name, bytes, contexts, findStringsAndCalls);
    }
    bytes.clear();
  }
  return fromInput ? analyzer.parseOpenFile(name, stdin, contexts, findStringsAndCalls)
                   : analyzer.parseFile(name, contexts, findStringsAndCalls);
}

bool Run::analyse(const std::string& file, std::ostream& out, std::ostream& err) {
  try {
    return analyseAndReport(file, out, err);
  } catch (const std::bad_alloc&) {
    // The analyzer keeps its own running out of memory as its error; this is the report's or
    // the set-up's, and the size asked for is unknown here.
    platform::ErrorText error;
    platform::failAllocation(error, 0);
    return report(file, error.text(), err);
  }
}

bool Run::analyseAndReport(const std::string& file, std::ostream& out, std::ostream& err) {
  ModuleAnalyzer analyzer;
  const bool ready = setUp(analyzer, err);
  // Set after the globals files, so that the facts are the module's own.
  configuration::ModuleFacts facts;
  if (options_.json)
    configuration::collectFacts(analyzer, facts);
  const int32_t modelsBefore = analyzer.modelsCreated();
  std::string bytes;
  const bool parsed = parseModule(analyzer, file, bytes);
  // A model left over from a globals file does not describe this one.
  const ModuleModel* model = analyzer.modelsCreated() != modelsBefore ? analyzer.model() : nullptr;
  if (options_.json)
    writeJsonReport(out, file, parsed, analyzer, model, model ? &facts : nullptr);
  else
    writeTextReport(out, file, parsed, analyzer, model);
  parsed_ += parsed ? 1 : 0;
  warnings_ += model ? model->warnings.size() : 0;
  if (progress_) {
    std::error_code unknownSize;
    const uintmax_t bytes = std::filesystem::file_size(std::filesystem::u8path(file), unknownSize);
    progress_->fileDone(unknownSize ? 0 : bytes);
  }
  // Without JSON the results are for people, so the diagnostics go to them too.
  if (options_.diagnostics || !options_.json)
    err << diagnosticLines(file, parsed, analyzer, model);
  if (!parsed && options_.encoding == Encoding::kUtf8)
    err << encodingHint(file, std::move(bytes));
  const bool logged = options_.debugLog.empty() || analyzer.closeDebugLog() ||
                      report(options_.debugLog, analyzer, err);
  return ready && parsed && logged && out.good();
}

std::string Run::summary() const {
  const size_t files = options_.files.size();
  return std::to_string(files) + " files: " + std::to_string(parsed_) + " parsed, " +
         std::to_string(files - parsed_) + " failed, " + std::to_string(warnings_) + " warnings\n";
}

/// A command of its own behind brenn's first argument ("brenn NAME ARG..."), which reads the
/// arguments after its name by its own option table.
struct Subcommand {
  std::string_view name;
  int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool errIsTerminal);
};

// One row per subcommand; any other first argument starts the analysis of module files.
constexpr std::array<Subcommand, 2> kSubcommands{{{"xref", runXref}, {"diff", runDiff}}};

// Opening the log truncates it, so a log that is one of the inputs (by any path) would be read
// emptied; the check comes before any file is opened.
bool debugLogIsAnInput(const Options& options, std::string& input) {
  platform::FileIdentity log;
  if (options.debugLog.empty() ||
      !platform::fileIdentity(platform::pathFromBytes(options.debugLog), log))
    return false;
  for (const std::vector<std::string>* inputs : {&options.globalsFrom, &options.files}) {
    for (const std::string& path : *inputs) {
      platform::FileIdentity identity;
      const bool known = inputs == &options.files && path == kStandardInput
                             ? platform::fileIdentity(stdin, identity)
                             : platform::fileIdentity(platform::pathFromBytes(path), identity);
      if (known && identity == log) {
        input = path;
        return true;
      }
    }
  }
  return false;
}

int runOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               bool errIsTerminal) {
  for (const Subcommand& command : kSubcommands) {
    if (!args.empty() && args[0] == command.name)
      return command.run({args.begin() + 1, args.end()}, out, err, errIsTerminal);
  }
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
  const unsigned jobs = !options.debugLog.empty() ? 1 : options.jobs ? options.jobs : defaultJobs();
  std::vector<int64_t> sizes;
  if (!expandOperands(options, jobs, sizes, err))
    return kUsageError;
  std::string input;
  if (debugLogIsAnInput(options, input)) {
    err << "brenn: --debug-log " << options.debugLog << " is the input " << input
        << "\nTry 'brenn --help'.\n";
    return kUsageError;
  }
  std::optional<ProgressLine> progress;
  if (errIsTerminal && !options.quiet)
    progress.emplace(err, options.files.size());
  Run run(options, progress ? &*progress : nullptr);
  // Each thread reuses its heap file after file. With several, the exit hands back on one
  // thread what each heap kept, which costs less than the page faults saved: over 3 000 modules
  // on 15 threads, the analysis took 94 -> 81 ms and the exit 3 -> 6 ms.
  platform::keepFreedMemory(kKeptHeapBytes);
  const FileTask task = [&](size_t index, std::ostream& fileOut, std::ostream& fileErr) {
    return run.analyse(options.files[index], fileOut, fileErr);
  };
  // What the heaps keep is of no more use once the last file is under way: the threads hand it
  // back as they free it, all at once, instead of the exit on one (over 3 000 modules on 15
  // threads, the exit took 8.7 -> 1.6 ms).
  const bool allParsed =
      runInOrder(options.files.size(), jobs, task, out, progress ? progress->err() : err, sizes,
                 [] { platform::handBackFreedMemory(); });
  progress.reset();
  if (!options.quiet)
    err << run.summary();
  return allParsed ? kAllParsed : kSomeFailed;
}

}  // namespace

int runBrenn(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool errIsTerminal) {
  try {
    return runOptions(args, out, err, errIsTerminal);
  } catch (const std::bad_alloc&) {
    // The files' own failures are reported by each; this is running out before or between them.
    platform::ErrorText error;
    platform::failAllocation(error, 0);
    err << "brenn: " << platform::utf16ToUtf8(error.text()) << "\n";
    return kSomeFailed;
  }
}

}  // namespace brenn::cli
