// The workspace index: the sources gathered and analysed as xref's are, the places taken from each
// text while the analysis holds it.
#include "configuration/answers/workspace_index.h"

#include <algorithm>

#include "configuration/analysis/summary_cache.h"
#include "configuration/answers/cross_reference_update.h"
#include "configuration/answers/module_places_format.h"
#include "platform/letters.h"
#include "platform/parallel_for.h"
#include "platform/parallel_runner.h"

namespace brenn::configuration {
namespace {

bool holdsInOrder(TextView name, TextView letters) {
  size_t at = 0;
  for (const char16_t unit : name) {
    if (at < letters.size() && unit == letters[at])
      ++at;
  }
  return at == letters.size();
}

// One place per definition and call, also for a module that got none.
void fitPlaces(const ModuleSummary& module, ModulePlaces& places) {
  places.calls.resize(module.calls.size());
  places.definitionNames.resize(module.definitions.size());
  places.definitionExtents.resize(module.definitions.size());
  places.warnings.resize(module.warnings.size());
}

// Every call resolved on up to `jobs` threads, the lookups kept for the edits, and where each
// module's calls start.
void resolveCalls(WorkspaceIndex& index, unsigned jobs) {
  index.resolver = CallResolver(index.modules, jobs);
  index.dependents.reset();
  index.xref = crossReference(index.modules, index.resolver, jobs);
  index.firstCall.clear();
  int32_t calls = 0;
  for (const ModuleSummary& module : index.modules) {
    index.firstCall.push_back(calls);
    calls += static_cast<int32_t>(module.calls.size());
  }
}

// The symbol name of the definition `definition` of `module`.
std::pair<Text, DefinitionRef> symbolNameOf(const WorkspaceIndex& index, int32_t module,
                                            int32_t definition) {
  return {platform::upperText(index.modules[module].definitions[definition].name),
          {module, definition}};
}

// The symbol names of `module`, in definition order.
std::vector<std::pair<Text, DefinitionRef>> symbolNamesOf(const WorkspaceIndex& index,
                                                          int32_t module) {
  std::vector<std::pair<Text, DefinitionRef>> names;
  const size_t count = index.modules[module].definitions.size();
  for (size_t d = 0; d < count; ++d)
    names.push_back(symbolNameOf(index, module, static_cast<int32_t>(d)));
  return names;
}

// True when the modules define the same names in the same order, as typing in a body leaves them.
bool sameNames(const ModuleSummary& a, const ModuleSummary& b) {
  return std::equal(
      a.definitions.begin(), a.definitions.end(), b.definitions.begin(), b.definitions.end(),
      [](const DefinitionSummary& x, const DefinitionSummary& y) { return x.name == y.name; });
}

// What the answers read across modules, made from the modules' summaries; each module's symbol
// names on one of up to `jobs` threads, as they are a text apiece, written into their places in
// the list at once, with no list of each module's beside it.
void resolveIndex(WorkspaceIndex& index, unsigned jobs) {
  jobs = jobs ? jobs : platform::defaultJobs();
  resolveCalls(index, jobs);
  std::vector<size_t> firstName(index.modules.size() + 1, 0);
  for (size_t m = 0; m < index.modules.size(); ++m)
    firstName[m + 1] = firstName[m] + index.modules[m].definitions.size();
  index.symbolNames.assign(firstName.back(), {});
  platform::forEachIndex(index.modules.size(), jobs, [&](size_t m) {
    for (size_t d = firstName[m]; d < firstName[m + 1]; ++d)
      index.symbolNames[d] =
          symbolNameOf(index, static_cast<int32_t>(m), static_cast<int32_t>(d - firstName[m]));
  });
  index.moduleOfFile.clear();
  index.moduleOfFile.reserve(index.modules.size());
  for (size_t m = 0; m < index.modules.size(); ++m)
    index.moduleOfFile.emplace(index.modules[m].file, static_cast<int32_t>(m));
}

}  // namespace

bool buildWorkspaceIndex(const std::vector<std::string>& folders, const AnalysisSettings& settings,
                         unsigned jobs, const ModuleDone& done, WorkspaceIndex& index,
                         std::string& error, SummaryCache* cache) {
  if (cache)
    cache->startReading(jobs ? jobs : platform::defaultJobs());
  SourceSettings sourceSettings;
  sourceSettings.operands = folders;
  sourceSettings.jobs = jobs;
  ModuleSources sources;
  if (!gatherSources(sourceSettings, sources, error))
    return false;
  index.places.assign(sources.modules.size(), {});
  AnalysisSettings placing = settings;
  placing.textFacts.form = std::string(kPlacesForm);
  placing.textFacts.fromText = [&index](size_t module, std::string_view bytes,
                                        const ModuleSummary& summary, std::string* kept) {
    index.places[module] = placesOf(bytes, summary);
    if (kept)
      *kept = encodePlaces(index.places[module]);
  };
  placing.textFacts.fromKept = [&index](size_t module, std::string_view kept,
                                        const ModuleSummary&) {
    return decodePlaces(kept, index.places[module]);
  };
  SourceAnalysis analysis;
  if (!analyseSources(sources, placing, jobs, done, analysis, error, cache))
    return false;
  index.modules = std::move(analysis.modules);
  index.cachedModules = analysis.cachedModules;
  index.unreadModules = analysis.unreadModules;
  index.warnings = sources.warnings;
  index.warnings.insert(index.warnings.end(), analysis.warnings.begin(), analysis.warnings.end());
  index.analysis = settings;
  index.analysis.commonModules.insert(index.analysis.commonModules.end(),
                                      sources.commonModules.begin(), sources.commonModules.end());
  // A module that failed, or whose file could not be read, has no places to point at.
  for (size_t m = 0; m < index.modules.size(); ++m)
    fitPlaces(index.modules[m], index.places[m]);
  resolveIndex(index, jobs);
  return true;
}

std::vector<CallRef> replaceModuleText(WorkspaceIndex& index, int32_t module,
                                       std::string_view bytes) {
  if (!index.dependents)
    index.dependents.emplace(index.modules, index.resolver);
  ModuleSummary& summary = index.modules[module];
  ModuleSummary before = std::move(summary);
  summary = analyseModuleBytes(before.file, before.identity, bytes, index.analysis);
  summary.describedNames = before.describedNames;
  index.places[module] = placesOf(bytes, summary);
  fitPlaces(summary, index.places[module]);
  std::vector<CallRef> again = updateCrossReference(index.modules, module, before, index.resolver,
                                                    *index.dependents, index.xref, index.firstCall);
  if (sameNames(before, summary))
    return again;
  // The module's names in the place of its old ones, in module order; the others' stay.
  std::vector<std::pair<Text, DefinitionRef>>& symbols = index.symbolNames;
  symbols.erase(std::remove_if(symbols.begin(), symbols.end(),
                               [module](const auto& name) { return name.second.module == module; }),
                symbols.end());
  const std::vector<std::pair<Text, DefinitionRef>> names = symbolNamesOf(index, module);
  const auto first = std::find_if(symbols.begin(), symbols.end(), [module](const auto& name) {
    return name.second.module > module;
  });
  symbols.insert(first, names.begin(), names.end());
  return again;
}

int32_t moduleOfPath(const WorkspaceIndex& index, const std::string& path) {
  const auto found = index.moduleOfFile.find(path);
  return found == index.moduleOfFile.end() ? -1 : found->second;
}

bool definitionNamedAt(const WorkspaceIndex& index, int32_t module, int32_t line, int32_t column,
                       lsp::PositionEncoding encoding, NamedDefinition& named) {
  const ModulePlaces& places = index.places[module];
  for (size_t d = 0; d < places.definitionNames.size(); ++d) {
    if (places.definitionNames[d].holds(line, column, encoding)) {
      named = {{module, static_cast<int32_t>(d)}, -1};
      return true;
    }
  }
  // A call by module name stands where the analyzer also saw a call it could not resolve: the
  // call that reaches a definition wins.
  bool found = false;
  for (size_t c = 0; c < places.calls.size(); ++c) {
    const ResolvedCall& call = index.xref.calls[index.firstCall[module] + c];
    if (call.target.definition < 0 || call.outcome == CallOutcome::NoProcedure ||
        !places.calls[c].holds(line, column, encoding))
      continue;
    named = {call.target, index.firstCall[module] + static_cast<int32_t>(c)};
    found = true;
    if (call.outcome == CallOutcome::Resolved)
      return true;
  }
  return found;
}

int32_t definitionHolding(const WorkspaceIndex& index, int32_t module, int32_t line) {
  const std::vector<lsp::TextSpan>& extents = index.places[module].definitionExtents;
  for (size_t d = 0; d < extents.size(); ++d) {
    if (extents[d].start.line <= line && line <= extents[d].end.line)
      return static_cast<int32_t>(d);
  }
  return -1;
}

std::vector<int32_t> callsReachingOut(const WorkspaceIndex& index, DefinitionRef from) {
  std::vector<int32_t> calls;
  const ModuleSummary& module = index.modules[from.module];
  for (size_t c = 0; c < module.calls.size(); ++c) {
    const int32_t at = index.firstCall[from.module] + static_cast<int32_t>(c);
    const ResolvedCall& call = index.xref.calls[at];
    if (module.calls[c].definition == from.definition && call.outcome == CallOutcome::Resolved)
      calls.push_back(at);
  }
  return calls;
}

std::vector<DefinitionRef> matchingDefinitions(const WorkspaceIndex& index, TextView query,
                                               size_t limit) {
  const Text letters = platform::upperText(query);
  std::vector<const std::pair<Text, DefinitionRef>*> starting;
  std::vector<const std::pair<Text, DefinitionRef>*> holding;
  for (const auto& symbol : index.symbolNames) {
    if (TextView(symbol.first).substr(0, letters.size()) == letters)
      starting.push_back(&symbol);
    else if (holding.size() < limit && holdsInOrder(symbol.first, letters))
      holding.push_back(&symbol);
  }
  const auto shorterFirst = [](const auto* a, const auto* b) {
    return a->first.size() != b->first.size() ? a->first.size() < b->first.size()
                                              : a->first < b->first;
  };
  std::stable_sort(starting.begin(), starting.end(), shorterFirst);
  std::vector<DefinitionRef> found;
  for (const auto* symbol : starting) {
    if (found.size() < limit)
      found.push_back(symbol->second);
  }
  for (const auto* symbol : holding) {
    if (found.size() < limit)
      found.push_back(symbol->second);
  }
  return found;
}

}  // namespace brenn::configuration
