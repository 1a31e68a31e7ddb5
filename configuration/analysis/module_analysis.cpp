// Module analysis: the file's bytes read once and lexed once, for the model and the facts.
#include "configuration/analysis/module_analysis.h"

#include <cerrno>
#include <cstdio>

#include "analyzer/module_analyzer.h"
#include "configuration/analysis/module_facts.h"
#include "platform/file.h"

namespace brenn::configuration {

ModuleSummary analyseModuleBytes(const std::string& file, std::string_view bytes,
                                 const AnalysisSettings& settings) {
  ModuleAnalyzer analyzer;
  if (settings.is82)
    analyzer.set82();
  for (const Text& name : settings.commonModules)
    analyzer.addNameCommonModule(name);
  for (const Text& name : settings.searchFunctions)
    analyzer.addNameSearchFunction(name);
  ModuleFacts facts;
  collectFacts(analyzer, facts);
  const bool parsed = analyzer.parseBytes(platform::utf8ToUtf16(file), bytes, kAllContexts, true);
  return summariseModule(file, parsed, analyzer.getError(), analyzer.model(), facts);
}

bool analyseModuleFile(const std::string& file, const AnalysisSettings& settings,
                       ModuleSummary& summary, platform::ErrorText& error) {
  std::string bytes;
  if (!readFileBytes(file, bytes, error))
    return false;
  summary = analyseModuleBytes(file, bytes, settings);
  return true;
}

bool readFileBytes(const std::string& path, std::string& bytes, platform::ErrorText& error) {
  FILE* file = platform::openFile(platform::pathFromBytes(path), "rb");
  if (!file)
    return error.fail(u"%s", platform::errorDescription(errno));
  bytes.clear();
  char buffer[1 << 16];
  size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.append(buffer, read);
  const bool failed = std::ferror(file) != 0;
  const int readError = errno;
  std::fclose(file);
  if (failed)
    return error.fail(u"%s", platform::errorDescription(readError));
  return true;
}

}  // namespace brenn::configuration
