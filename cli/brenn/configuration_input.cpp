// Configuration input: the options as the sources' and the analysis' settings, the sources
// analysed, and what went wrong told in the modules' order.
#include "cli/brenn/configuration_input.h"

#include <optional>

#include "analyzer/module_analyzer.h"
#include "cli/brenn/diagnostics.h"
#include "cli/brenn/module_encoding.h"
#include "cli/brenn/module_reading.h"
#include "cli/brenn/progress_line.h"
#include "configuration/analysis/saved_summaries.h"
#include "configuration/analysis/source_analysis.h"
#include "configuration/sources/module_sources.h"

namespace brenn::cli {
namespace {

configuration::SourceSettings sourceSettings(const std::vector<std::string>& operands,
                                             const ConfigurationOptions& options) {
  configuration::SourceSettings settings;
  settings.operands = operands;
  settings.filesFrom = options.filesFrom;
  settings.extensions = options.extensions;
  settings.commonModulesFrom = options.commonModulesFrom;
  settings.commonModules = options.commonModules;
  settings.savedLines = options.fromJson;
  settings.jobs = options.jobs;
  return settings;
}

configuration::AnalysisSettings analysisSettings(const ConfigurationOptions& options) {
  configuration::AnalysisSettings settings;
  settings.is82 = options.is82;
  settings.contexts = options.contexts;
  settings.findStringsAndCalls = options.findStringsAndCalls;
  for (const std::string& name : options.searchFunctions)
    settings.searchFunctions.push_back(platform::utf8ToUtf16(name));
  settings.globalsFrom = options.globalsFrom;
  settings.keepTexts = options.patch;
  if (options.encoding != Encoding::kUtf8) {
    const Encoding encoding = options.encoding;
    settings.convertBytes = [encoding](std::string& bytes) { convertForAnalysis(encoding, bytes); };
  }
  return settings;
}

// The modules that could not be read and those the analyzer failed on, here or where the saved
// lines were made; for those read here, the note for a file that reads as Windows-1251.
void tellFailures(const std::vector<configuration::ModuleSummary>& modules, Encoding encoding,
                  bool readHere, std::ostream& err) {
  for (const configuration::ModuleSummary& module : modules) {
    if (module.parsed)
      continue;
    err << errorLine(module.file, module.errorPosition, module.error) << "\n";
    // Read once more: only a failed module is, and its bytes were the analysis' own.
    std::string bytes;
    platform::ErrorText unread;
    if (readHere && encoding == Encoding::kUtf8 && readModuleFile(module.file, bytes, unread))
      err << encodingHint(module.file, bytes);
  }
}

// A globals file each module's analyzer would fail on makes the whole run useless: told once.
bool globalsParse(const ConfigurationOptions& options, std::ostream& err) {
  for (const std::string& globals : options.globalsFrom) {
    ModuleAnalyzer analyzer;
    if (!analyzer.parseFile(platform::pathFromBytes(globals), options.contexts,
                            options.findStringsAndCalls)) {
      err << "brenn: " << globals << ": " << platform::utf16ToUtf8(analyzer.getError()) << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace

bool loadConfiguration(const std::vector<std::string>& operands,
                       const ConfigurationOptions& options, bool showProgress,
                       std::vector<configuration::ModuleSummary>& modules, bool& whole,
                       std::ostream& err) {
  configuration::ModuleSources sources;
  std::string error;
  const bool gathered =
      configuration::gatherSources(sourceSettings(operands, options), sources, error);
  for (const std::string& warning : sources.warnings)
    err << "brenn: " << warning << "\n";
  if (!gathered) {
    err << "brenn: " << error << "\n";
    return false;
  }
  if (!sources.savedLines && !globalsParse(options, err))
    return false;
  std::optional<ProgressLine> progress;
  if (showProgress && !options.quiet && !sources.savedLines)
    progress.emplace(err, sources.modules.size());
  configuration::SourceAnalysis analysis;
  const configuration::ModuleDone done = [&](uint64_t bytes) { progress->fileDone(bytes); };
  const bool analysed = configuration::analyseSources(
      sources, analysisSettings(options), options.jobs, progress ? done : nullptr, analysis, error);
  if (!analysed) {
    err << "brenn: " << error << "\n";
    return false;
  }
  std::ostream& told = progress ? progress->err() : err;
  for (const std::string& warning : analysis.warnings)
    told << "brenn: " << warning << "\n";
  tellFailures(analysis.modules, options.encoding, !sources.savedLines, told);
  if (sources.savedLines) {
    const std::string warning = configuration::missingCommonCallsWarning(analysis.modules);
    if (!warning.empty())
      told << "brenn: " << warning << "\n";
  }
  const std::string unrecognised = configuration::unrecognisedNote(sources.unrecognised);
  if (!unrecognised.empty())
    told << "brenn: " << unrecognised << "\n";
  modules = std::move(analysis.modules);
  whole = true;
  for (const configuration::ModuleSummary& module : modules)
    whole = whole && module.parsed;
  return true;
}

}  // namespace brenn::cli
