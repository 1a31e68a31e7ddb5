// The brenn command: one fresh analyzer per module file, set up from the options.
#include "cli/brenn/command.h"

#include "analyzer/module_analyzer.h"
#include "cli/brenn/json_report.h"
#include "cli/brenn/options.h"
#include "cli/brenn/text_report.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

constexpr char kVersion[] = "brenn 1.0.0.7\n";

class Run {
 public:
  Run(const Options& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err) {}

  /// Analyses one file; false when it, or a file it takes globals from, was not parsed.
  bool analyse(const std::string& file);

 private:
  bool setUp(ModuleAnalyzer& analyzer);
  /// Tells of a file that could not be used; always false.
  bool report(const std::string& path, const ModuleAnalyzer& analyzer);
  bool parse(ModuleAnalyzer& analyzer, const std::string& file) {
    return analyzer.parseFile(platform::utf8ToUtf16(file), options_.contexts,
                              options_.findStringsAndCalls);
  }

  const Options& options_;
  std::ostream& out_;
  std::ostream& err_;
  // The first analyzer starts the debug log; the later ones append to it.
  bool logStarted_ = false;
};

bool Run::setUp(ModuleAnalyzer& analyzer) {
  if (options_.is82)
    analyzer.set82();
  for (const std::string& name : options_.commonModules)
    analyzer.addNameCommonModule(platform::utf8ToUtf16(name));
  for (const std::string& name : options_.searchFunctions)
    analyzer.addNameSearchFunction(platform::utf8ToUtf16(name));
  bool ready = true;
  if (!options_.debugLog.empty()) {
    const platform::Text path = platform::utf8ToUtf16(options_.debugLog);
    if (logStarted_ ? analyzer.appendDebugLog(path) : analyzer.enableDebugMode(path))
      logStarted_ = true;
    else
      ready = report(options_.debugLog, analyzer);
  }
  for (const std::string& globals : options_.globalsFrom) {
    if (!parse(analyzer, globals))
      ready = report(globals, analyzer);
    analyzer.addFunctionsToGlobal();
  }
  return ready;
}

bool Run::report(const std::string& path, const ModuleAnalyzer& analyzer) {
  err_ << "brenn: " << path << ": " << platform::utf16ToUtf8(analyzer.getError()) << "\n";
  return false;
}

bool Run::analyse(const std::string& file) {
  ModuleAnalyzer analyzer;
  const bool ready = setUp(analyzer);
  const int32_t modelsBefore = analyzer.modelsCreated();
  const bool parsed = parse(analyzer, file);
  // A model left over from a globals file does not describe this one.
  const ModuleModel* model = analyzer.modelsCreated() != modelsBefore ? analyzer.model() : nullptr;
  if (options_.json)
    out_ << jsonReport(file, parsed, analyzer, model) << "\n";
  else
    out_ << textReport(file, parsed, analyzer, model);
  return ready && parsed;
}

}  // namespace

int runBrenn(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  std::string error;
  if (!parseOptions(args, options, error)) {
    err << "brenn: " << error << "\nTry 'brenn --help'.\n";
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
  Run run(options, out, err);
  bool allParsed = true;
  for (const std::string& file : options.files)
    allParsed = run.analyse(file) && allParsed;
  return allParsed ? kAllParsed : kSomeFailed;
}

}  // namespace brenn::cli
