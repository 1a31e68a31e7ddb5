// Module analysis: the module's bytes lexed once, for the model and the facts.
#include "configuration/analysis/module_analysis.h"

#include "analyzer/module_analyzer.h"

namespace brenn::configuration {

ModuleSummary analyseModuleBytes(const std::string& path, const ModuleIdentity& identity,
                                 std::string_view bytes, const AnalysisSettings& settings) {
  ModuleAnalyzer analyzer;
  if (settings.is82)
    analyzer.set82();
  for (const Text& name : settings.commonModules)
    analyzer.addNameCommonModule(name);
  for (const Text& name : settings.searchFunctions)
    analyzer.addNameSearchFunction(name);
  analyzer.setFindFacts(true);
  const bool parsed = analyzer.parseBytes(platform::utf8ToUtf16(path), bytes, kAllContexts, true);
  // A model has its facts: the pass runs for every model of this analyzer.
  const ModuleModel* model = analyzer.model();
  return summariseModule(path, identity, parsed, analyzer.getError(), model,
                         model ? *analyzer.facts() : ModuleFacts(), settings.keepTexts);
}

}  // namespace brenn::configuration
