// Module analysis: the module's bytes lexed once, for the model and the facts.
#include "configuration/analysis/module_analysis.h"

#include "analyzer/module_analyzer.h"
#include "configuration/analysis/module_facts.h"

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
  ModuleFacts facts;
  collectFacts(analyzer, facts);
  const bool parsed = analyzer.parseBytes(platform::utf8ToUtf16(path), bytes, kAllContexts, true);
  return summariseModule(path, identity, parsed, analyzer.getError(), analyzer.model(), facts);
}

}  // namespace brenn::configuration
