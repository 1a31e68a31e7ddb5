// Module analysis: the module's bytes lexed once, for the model and the facts.
#include "configuration/analysis/module_analysis.h"

#include "analyzer/module_analyzer.h"
#include "analyzer/module_model.h"

namespace brenn::configuration {
namespace {

// The summary of a module whose analysis stopped at the file `cause`, a globals file or the log.
ModuleSummary failedAt(const std::string& path, const ModuleIdentity& identity,
                       const std::string& cause, TextView error) {
  ModuleSummary failed = summariseModule(path, identity, false, error, nullptr, ModuleFacts());
  failed.error = platform::utf8ToUtf16(cause) + u": " + failed.error;
  return failed;
}

}  // namespace

ModuleSummary analyseModuleBytes(const std::string& path, const ModuleIdentity& identity,
                                 std::string_view bytes, const AnalysisSettings& settings) {
  ModuleAnalyzer analyzer;
  if (settings.is82)
    analyzer.set82();
  for (const Text& name : settings.commonModules)
    analyzer.addNameCommonModule(name);
  for (const Text& name : settings.searchFunctions)
    analyzer.addNameSearchFunction(name);
  if (!settings.debugLog.empty() &&
      !analyzer.appendDebugLog(platform::pathFromBytes(settings.debugLog)))
    return failedAt(path, identity, settings.debugLog, analyzer.getError());
  for (const std::string& globals : settings.globalsFrom) {
    if (!analyzer.parseFile(platform::pathFromBytes(globals), settings.contexts,
                            settings.findStringsAndCalls))
      return failedAt(path, identity, globals, analyzer.getError());
    analyzer.addFunctionsToGlobal();
  }
  std::string converted;
  if (settings.convertBytes) {
    converted = bytes;
    settings.convertBytes(converted);
    bytes = converted;
  }
  analyzer.setFindFacts(true);
  const int32_t modelsBefore = analyzer.modelsCreated();
  const bool parsed = analyzer.parseBytes(platform::utf8ToUtf16(path), bytes, settings.contexts,
                                          settings.findStringsAndCalls);
  // A model has its facts: the pass runs for every model of this analyzer. One left over from a
  // globals file does not describe this module.
  const ModuleModel* model = analyzer.modelsCreated() != modelsBefore ? analyzer.model() : nullptr;
  ModuleSummary summary =
      summariseModule(path, identity, parsed, analyzer.getError(), model,
                      model ? *analyzer.facts() : ModuleFacts(), settings.keepTexts);
  if (!parsed)
    summary.errorPosition = analyzer.errorPosition();
  if (settings.keepWarnings && model) {
    summary.warnings.reserve(model->warnings.size());
    platform::SharedTexts texts;
    for (size_t i = 0; i < model->warnings.size(); ++i)
      summary.warnings.push_back({texts.shared(model->warnings[i]), model->warningPositions[i]});
  }
  const bool logged = settings.debugLog.empty() || analyzer.closeDebugLog();
  if (!logged && summary.parsed) {
    // The module was analysed, but the run did not do what it was asked to.
    summary.parsed = false;
    summary.error = platform::utf8ToUtf16(settings.debugLog) + u": " + Text(analyzer.getError());
    summary.errorPosition = {};
  }
  return summary;
}

}  // namespace brenn::configuration
