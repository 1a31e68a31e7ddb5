// Configuration input: the options as the sources' settings, the sources analysed, and what went
// wrong told in the modules' order.
#include "cli/brenn/configuration_input.h"

#include <optional>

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

// The modules that could not be read and those the analyzer failed on, here or where the saved
// lines were made.
void tellFailures(const configuration::SourceAnalysis& analysis, std::ostream& err) {
  for (size_t i = 0; i < analysis.modules.size(); ++i) {
    const configuration::ModuleSummary& module = analysis.modules[i];
    if (i < analysis.readErrors.size() && !analysis.readErrors[i].empty())
      err << "brenn: " << analysis.readErrors[i] << "\n";
    else if (!module.parsed)
      err << platform::printableText(module.file +
                                     ": error: " + platform::utf16ToUtf8(module.error))
          << "\n";
  }
}

}  // namespace

bool loadConfiguration(const std::vector<std::string>& operands,
                       const ConfigurationOptions& options, bool showProgress,
                       std::vector<configuration::ModuleSummary>& modules, std::ostream& err) {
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
  std::optional<ProgressLine> progress;
  if (showProgress && !sources.savedLines)
    progress.emplace(err, sources.modules.size());
  configuration::SourceAnalysis analysis;
  const configuration::ModuleDone done = [&](uint64_t bytes) { progress->fileDone(bytes); };
  const bool analysed =
      configuration::analyseSources(sources, options.is82, options.jobs, progress ? done : nullptr,
                                    analysis, error, options.patch);
  if (!analysed) {
    err << "brenn: " << error << "\n";
    return false;
  }
  std::ostream& told = progress ? progress->err() : err;
  for (const std::string& warning : analysis.warnings)
    told << "brenn: " << warning << "\n";
  tellFailures(analysis, told);
  if (sources.savedLines) {
    const std::string warning = configuration::missingCommonCallsWarning(analysis.modules);
    if (!warning.empty())
      told << "brenn: " << warning << "\n";
  }
  const std::string unrecognised = configuration::unrecognisedNote(sources.unrecognised);
  if (!unrecognised.empty())
    told << "brenn: " << unrecognised << "\n";
  modules = std::move(analysis.modules);
  return analysis.allRead();
}

}  // namespace brenn::cli
