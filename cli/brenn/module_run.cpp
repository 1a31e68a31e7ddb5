// The analysis of one module file after another: set-up, parse, report, diagnostics.
#include "cli/brenn/module_run.h"

#include <cstdint>
#include <new>

#include "cli/brenn/diagnostics.h"
#include "cli/brenn/json_report.h"
#include "cli/brenn/module_encoding.h"
#include "cli/brenn/module_reading.h"
#include "cli/brenn/text_report.h"
#include "configuration/sources/data_descriptions.h"
#include "configuration/sources/module_files.h"
#include "platform/error_text.h"
#include "platform/file.h"

namespace brenn::cli {
namespace {

std::vector<platform::Text> textsOf(const std::vector<std::string>& names) {
  std::vector<platform::Text> texts;
  for (const std::string& name : names)
    texts.push_back(platform::utf8ToUtf16(name));
  return texts;
}

// The names the description beside the module file gives; none for the standard input.
std::vector<platform::Text> describedNamesOf(const std::string& file) {
  if (file == kStandardInput)
    return {};
  return configuration::readDescribedNames(file, configuration::moduleFileAt(file).identity);
}

}  // namespace

ModuleRun::ModuleRun(const Options& options, ProgressLine* progress)
    : options_(options),
      progress_(progress),
      commonModules_(textsOf(options.commonModules)),
      searchFunctions_(textsOf(options.searchFunctions)),
      warningLines_(options.warnings.value_or(options.files.size() > 1 ? WarningLines::kGrouped
                                                                       : WarningLines::kAll)) {}

bool ModuleRun::setUp(ModuleAnalyzer& analyzer, std::ostream& err) {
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

bool ModuleRun::report(const std::string& path, platform::TextView message, std::ostream& err) {
  err << "brenn: " << path << ": " << platform::utf16ToUtf8(message) << "\n";
  return false;
}

bool ModuleRun::parseModule(ModuleAnalyzer& analyzer, const std::string& file, std::string& bytes) {
  const platform::Text name = platform::pathFromBytes(file);
  platform::ErrorText readError;
  if (!readModuleFile(file, bytes, readError))
    return analyzer.failRead(name, readError);
  // A file taken in another encoding is converted here, before the analyzer sees it.
  convertForAnalysis(options_.encoding, bytes);
  return analyzer.parseBytes(name, bytes, options_.contexts, options_.findStringsAndCalls);
}

bool ModuleRun::analyse(size_t index, std::ostream& out, std::ostream& err) {
  const std::string& file = options_.files[index];
  try {
    return analyseAndReport(index, out, err);
  } catch (const std::bad_alloc&) {
    // The analyzer keeps its own running out of memory as its error; this is the report's or
    // the set-up's, and the size asked for is unknown here.
    platform::ErrorText error;
    platform::failAllocation(error, 0);
    return report(file, error.text(), err);
  }
}

bool ModuleRun::analyseAndReport(size_t index, std::ostream& out, std::ostream& err) {
  const std::string& file = options_.files[index];
  ModuleAnalyzer analyzer;
  const bool ready = setUp(analyzer, err);
  // Set after the globals files, so that the pass runs for the module's own model only.
  analyzer.setFindFacts(options_.json);
  const int32_t modelsBefore = analyzer.modelsCreated();
  std::string bytes;
  const bool parsed = parseModule(analyzer, file, bytes);
  // A model left over from a globals file does not describe this one.
  const ModuleModel* model = analyzer.modelsCreated() != modelsBefore ? analyzer.model() : nullptr;
  if (options_.json)
    writeJsonReport(out, file, parsed, analyzer, model, model ? analyzer.facts() : nullptr,
                    describedNamesOf(file));
  else
    writeTextReport(out, file, parsed, analyzer, model);
  parsed_ += parsed ? 1 : 0;
  warnings_ += model ? model->warnings.size() : 0;
  if (progress_) {
    // Counted as the total was, by the size the file tells.
    const int64_t size = platform::pathKind(platform::pathFromBytes(file)).fileSize;
    progress_->fileDone(size > 0 ? static_cast<uint64_t>(size) : 0);
  }
  // Without JSON the results are for people, so the diagnostics go to them too.
  if (options_.diagnostics || !options_.json) {
    err << diagnosticLines(file, parsed, analyzer, model, warningLines_ == WarningLines::kAll);
    if (model && warningLines_ == WarningLines::kGrouped)
      groups_.add(index, file, *model);
  }
  if (!parsed && options_.encoding == Encoding::kUtf8)
    err << encodingHint(file, bytes);
  const bool logged = options_.debugLog.empty() || analyzer.closeDebugLog() ||
                      report(options_.debugLog, analyzer, err);
  return ready && parsed && logged && out.good();
}

std::string ModuleRun::summary() const {
  const size_t files = options_.files.size();
  return std::to_string(files) + " files: " + std::to_string(parsed_) + " parsed, " +
         std::to_string(files - parsed_) + " failed, " + std::to_string(warnings_) + " warnings\n";
}

}  // namespace brenn::cli
