// The diagnostics of one module of the index, as textDocument/publishDiagnostics carries them:
// the analyzer's error and warnings, and the problems of its calls across the workspace.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "configuration/answers/workspace_index.h"
#include "lsp/json_rpc.h"
#include "lsp/text_positions.h"

namespace lsp {

/// The Diagnostic values of `module` that depend on its text alone: the error of a module that
/// failed ("parse-error"), and each warning text of the analyzer once, at its first place, the
/// lines of the others in its message (a module that opens twenty regions gets one line about
/// region lines, not twenty).
Json ownDiagnostics(const brenn::configuration::WorkspaceIndex& index, int32_t module,
                    PositionEncoding encoding);

/// The Diagnostic values of a module's calls that fail or may fail as the workspace resolves them,
/// as brenn check finds them with its default rules ("unresolved-call", "not-exported",
/// "argument-count", "probable-variable", "possible-attribute") and its "// brenn: ignore RULE"
/// marks, kept as JSON text call by call: a module called everywhere changes the diagnostics of
/// thousands of modules at once, each in a few of its calls.
class CallDiagnostics {
 public:
  CallDiagnostics() = default;
  /// Those of every call of `module`.
  CallDiagnostics(const brenn::configuration::WorkspaceIndex& index, int32_t module,
                  PositionEncoding encoding);

  /// Makes those of `calls` (indexes among the module's calls, in order) again, and keeps the
  /// others'.
  void remake(const brenn::configuration::WorkspaceIndex& index, int32_t module,
              const std::vector<int32_t>& calls, PositionEncoding encoding);
  /// The JSON text of the elements of their array, comma-separated.
  std::string_view elements() const;

 private:
  /// Each Diagnostic after a comma.
  std::string text_;
  /// The calls that have diagnostics, in order, and where the text of each one's ends.
  std::vector<std::pair<int32_t, size_t>> ends_;
};

}  // namespace lsp
