// The language server's index of a workspace: the summaries of every module, analysed once,
// their cross-reference, and the places in their texts that answers point at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "configuration/analysis/source_analysis.h"
#include "configuration/answers/call_dependents.h"
#include "configuration/answers/call_resolver.h"
#include "configuration/answers/cross_reference.h"
#include "configuration/answers/module_places.h"

namespace brenn::configuration {

struct WorkspaceIndex {
  std::vector<ModuleSummary> modules;
  /// One per module, in the order of `modules`.
  std::vector<ModulePlaces> places;
  CrossReference xref;
  /// firstCall[module]: the index in xref.calls of the module's first call.
  std::vector<int32_t> firstCall;
  /// What keeps xref up to date as modules' texts change; the dependents are made at the first
  /// change, so that a start pays only for what its answers read.
  CallResolver resolver;
  std::optional<CallDependents> dependents;
  /// Every definition's name upper-cased, for workspace symbols, in module and definition order.
  std::vector<std::pair<Text, DefinitionRef>> symbolNames;
  /// The module of each file, by its path as the sources give it.
  std::unordered_map<std::string, int32_t> moduleOfFile;
  /// How many summaries the index cache gave, of those how many of files it did not read, and
  /// the sources' and the cache's warnings.
  size_t cachedModules = 0;
  size_t unreadModules = 0;
  std::vector<std::string> warnings;
  /// The settings every module was analysed with, the workspace's common modules registered.
  AnalysisSettings analysis;
};

/// The index of the modules under `folders` (UTF-8 paths), analysed with `settings` on up to
/// `jobs` threads, `done` told of each, through `cache` where given (a module it holds is not
/// analysed again); false with "PATH: message" when a folder cannot be read. A module the
/// analyzer fails on stays in the index, with no definitions.
bool buildWorkspaceIndex(const std::vector<std::string>& folders, const AnalysisSettings& settings,
                         unsigned jobs, const ModuleDone& done, WorkspaceIndex& index,
                         std::string& error, SummaryCache* cache = nullptr);

/// Analyses `bytes` as the new text of `module` (an editor's unsaved text, or the file changed
/// on disk) and resolves its calls again, and those of the other modules that its changed
/// definitions may answer otherwise, so that their answers change with it. Returns those other
/// calls, in module and call order.
std::vector<CallRef> replaceModuleText(WorkspaceIndex& index, int32_t module,
                                       std::string_view bytes);

/// The module of the file at `path`; -1 when it is none of the workspace's.
int32_t moduleOfPath(const WorkspaceIndex& index, const std::string& path);

/// What a place in a module names: a definition, through its own name or a call that reaches it.
struct NamedDefinition {
  DefinitionRef definition;
  /// The index in xref.calls of the call at the place; -1 on a definition's name.
  int32_t call = -1;
};

/// The definition named at the protocol position (line, column) of `module`; false where no
/// call that reaches one and no definition's name is.
bool definitionNamedAt(const WorkspaceIndex& index, int32_t module, int32_t line, int32_t column,
                       lsp::PositionEncoding encoding, NamedDefinition& named);

/// The definition of `module` whose lines hold the protocol line `line`; -1 for none.
int32_t definitionHolding(const WorkspaceIndex& index, int32_t module, int32_t line);

/// The calls of the definition (indexes in xref.calls) that reach a definition, in their order.
std::vector<int32_t> callsReachingOut(const WorkspaceIndex& index, DefinitionRef from);

/// The definitions whose names match `query` without regard to case, those that start with it
/// first, then those that hold its letters in order; at most `limit`.
std::vector<DefinitionRef> matchingDefinitions(const WorkspaceIndex& index, TextView query,
                                               size_t limit);

}  // namespace brenn::configuration
