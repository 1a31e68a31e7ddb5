// The diagnostics of one module of the index, as textDocument/publishDiagnostics carries them:
// the analyzer's error and warnings, and the problems of its calls across the workspace.
#pragma once

#include <string>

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

/// Those of its calls that fail or may fail as the workspace resolves them, as brenn check finds
/// them with its default rules ("unresolved-call", "not-exported", "argument-count",
/// "probable-variable", "possible-attribute") and its "// brenn: ignore RULE" marks;
/// as the JSON text of the elements of their array, comma-separated, since a module called
/// everywhere changes thousands of them at once.
std::string callDiagnosticsText(const brenn::configuration::WorkspaceIndex& index, int32_t module,
                                PositionEncoding encoding);

}  // namespace lsp
