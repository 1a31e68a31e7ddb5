// Configuration input: the options as the sources' and the analysis' settings, the sources
// analysed, and what went wrong told in the modules' order.
#include "cli/brenn/configuration_input.h"

#include <optional>
#include <utility>

#include "analyzer/module_analyzer.h"
#include "cli/brenn/debug_log_guard.h"
#include "cli/brenn/diagnostics.h"
#include "cli/brenn/module_encoding.h"
#include "cli/brenn/module_reading.h"
#include "cli/brenn/progress_line.h"
#include "cli/brenn/warning_groups.h"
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
  settings.debugLog = options.debugLog;
  settings.keepWarnings = options.diagnostics;
  settings.keepTexts = options.patch;
  if (options.encoding != Encoding::kUtf8) {
    const Encoding encoding = options.encoding;
    settings.convertBytes = [encoding](std::string& bytes) { convertForAnalysis(encoding, bytes); };
  }
  return settings;
}

// The modules that could not be read and those the analyzer failed on, here or where the saved
// lines were made; for those read here, the note for a file that reads as Windows-1251. With
// --diagnostics, the warnings as plain brenn tells them over many files: each module's before its
// error, or one line per text at the end.
void tellDiagnostics(const std::vector<configuration::ModuleSummary>& modules,
                     const ConfigurationOptions& options, bool readHere, std::ostream& err) {
  const WarningLines warnings = !options.diagnostics
                                    ? WarningLines::kNone
                                    : options.warnings.value_or(WarningLines::kGrouped);
  WarningGroups groups;
  for (size_t i = 0; i < modules.size(); ++i) {
    const configuration::ModuleSummary& module = modules[i];
    if (warnings == WarningLines::kGrouped)
      groups.add(i, module.file, module.warnings);
    for (size_t w = 0; warnings == WarningLines::kAll && w < module.warnings.size(); ++w)
      err << warningLine(module.file, module.warnings[w].where, module.warnings[w].text) << "\n";
    if (module.parsed)
      continue;
    err << errorLine(module.file, module.errorPosition, module.error) << "\n";
    // Read once more: only a failed module is, and its bytes were the analysis' own.
    std::string bytes;
    platform::ErrorText unread;
    if (readHere && options.encoding == Encoding::kUtf8 &&
        readModuleFile(module.file, bytes, unread))
      err << encodingHint(module.file, bytes);
  }
  err << groups.lines();
}

// The path by which the version reads the file `debugLog`, or empty: its operands, lists,
// folders' module files, globals files or saved lines.
std::string inputNamedAs(const std::string& debugLog, const ConfigurationOptions& options,
                         const GatheredVersion& version) {
  std::vector<std::string> files;
  for (const configuration::SourceModule& module : version.sources.modules) {
    // A container's module has no file of its own: the container is an operand.
    if (!module.bytes)
      files.push_back(module.path);
  }
  std::string input;
  debugLogIsAnInput(debugLog,
                    {{options.globalsFrom},
                     {options.commonModulesFrom},
                     {options.filesFrom, true},
                     {options.operands, true},
                     {version.sources.savedLineFiles, true},
                     {files}},
                    input);
  return input;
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

GatheredVersion gatherVersion(const std::vector<std::string>& operands,
                              const ConfigurationOptions& options) {
  GatheredVersion version;
  version.gathered = configuration::gatherSources(sourceSettings(operands, options),
                                                  version.sources, version.error);
  return version;
}

bool startDebugLog(const ConfigurationOptions& options,
                   std::initializer_list<const GatheredVersion*> versions, std::ostream& err) {
  if (options.debugLog.empty())
    return true;
  for (const GatheredVersion* version : versions) {
    // The version's own message is told when it is loaded, and nothing is analysed.
    if (!version->gathered)
      return true;
    if (version->sources.savedLines) {
      err << "brenn: --debug-log: saved lines are read back, not analysed, so no analyzer writes "
             "a log\n";
      return false;
    }
    const std::string input = inputNamedAs(options.debugLog, options, *version);
    if (!input.empty()) {
      err << "brenn: --debug-log " << options.debugLog << " is the input " << input << "\n";
      return false;
    }
  }
  // Emptied once here: every module's analyzer appends to it.
  ModuleAnalyzer analyzer;
  if (analyzer.enableDebugMode(platform::pathFromBytes(options.debugLog)) &&
      analyzer.closeDebugLog())
    return true;
  err << "brenn: " << options.debugLog << ": " << platform::utf16ToUtf8(analyzer.getError())
      << "\n";
  return false;
}

bool analyseVersion(GatheredVersion version, const ConfigurationOptions& options, bool showProgress,
                    std::vector<configuration::ModuleSummary>& modules, bool& whole,
                    std::ostream& err) {
  const configuration::ModuleSources& sources = version.sources;
  for (const std::string& warning : sources.warnings)
    err << "brenn: " << warning << "\n";
  if (!version.gathered) {
    err << "brenn: " << version.error << "\n";
    return false;
  }
  std::string error;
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
  tellDiagnostics(analysis.modules, options, !sources.savedLines, told);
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

bool loadConfiguration(const std::vector<std::string>& operands,
                       const ConfigurationOptions& options, bool showProgress,
                       std::vector<configuration::ModuleSummary>& modules, bool& whole,
                       std::ostream& err) {
  GatheredVersion version = gatherVersion(operands, options);
  return startDebugLog(options, {&version}, err) &&
         analyseVersion(std::move(version), options, showProgress, modules, whole, err);
}

}  // namespace brenn::cli
